#include "ui/catalogue/add_product.h"

#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/utilities/debug_log.h"
#include "ui/catalogue/category_screen.h"
#include "ui/shell/my_navigator.h"

#include <QLineEdit>
#include <QPushButton>

AddProduct::AddProduct(QString barcode, std::function<void()> refresh, QWidget *parent)
    : ProductFormScreen(
        false, {tr("Add products"), tr("Enter product square image and details to add new one"), tr("ADD PRODUCT")},
        parent),
      barcode(std::move(barcode)),
      refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("addProduct"));

    m_categories = new QPushButton(tr("Categories"));
    m_categories->setObjectName(QStringLiteral("categoriesButton"));
    addTitleButton(m_categories);
    // The form stays below the category list with its entries.
    connect(m_categories, &QPushButton::clicked, this, [] { MyNavigator::push(new CategoryScreen); });

    setFieldText(ProductField::TaxRate, appData().business.commonTaxRate);
    setFieldText(ProductField::Barcode, this->barcode);
    getImageLocation();
}

void AddProduct::_postItem(const ProductsModel &record)
{
    const ProductCatalogue::OpResult result = ProductCatalogue::addProduct(record);
    if (!result.ok()) {
        if (!result.detail.isEmpty())
            DebugLog::write(result.detail);
        _showToast(result.message().text());
        return;
    }
    _resetFiled();
    // The next product's barcode comes next, from the scanner as often as not.
    field(ProductField::Barcode)->setFocus(Qt::OtherFocusReason);
    _showProductToast(tr("NEW PRODUCT ADDED"));
    if (refresh)
        refresh();
}

void AddProduct::_resetFiled()
{
    // The next product starts with this one's category, reorder point, tax rate and picture.
    for (ProductField f : {ProductField::Barcode, ProductField::Name, ProductField::ExpiryDate, ProductField::OpenQty,
                           ProductField::UnitCost, ProductField::UnitPrice})
        setFieldText(f, QString());
}
