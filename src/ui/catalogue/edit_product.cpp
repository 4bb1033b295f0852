/*
 * Opens a stored product in the shared product form and writes changes or a deletion back through
 * ProductCatalogue. The constructor fills the fields and the picture from the data map and adds
 * the delete button for an admin only. _postItem sends the form's record under the key of the
 * product as it was opened. Deletion runs the confirmation, then the password prompt, then
 * _deleteProduct. A success on either path calls refresh and closes the screen.
 */
#include "ui/catalogue/edit_product.h"

#include "core/catalogue/product_ops.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/password_prompt.h"

#include <QPointer>
#include <QPushButton>

EditProduct::EditProduct(QVariantMap data, std::function<void()> refresh, QWidget *parent)
    : ProductFormScreen(
        true, {tr("Edit product"), tr("Enter product square image and details to edit"), tr("EDIT PRODUCT")}, parent),
      data(std::move(data)),
      refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("editProduct"));

    // setImageName shows only the placeholder until getImageLocation sets the folder; the stored
    // picture appears only after that second call.
    const ProductsModel product = ProductCatalogue::recordOfEditData(this->data);
    setValues(ProductForm::valuesOf(product));
    openedBarcode = product.barcode;
    setImageName(product.image);
    getImageLocation();

    // Decided once, when the screen opens; a later change of role neither adds nor removes the
    // button.
    if (Access::currentUserIsAdmin()) {
        m_delete = new IconTextButton(appIcon(AppIcon::Delete, Theme::Colour::onPrimary), tr("DELETE PRODUCT"));
        m_delete->setObjectName(QStringLiteral("deleteButton"));
        addFormButton(m_delete);
        connect(m_delete, &QPushButton::clicked, this, &EditProduct::_deleteProductDialogue);
    }
}

void EditProduct::_postItem(const ProductsModel &record)
{
    const ProductCatalogue::OpResult result =
        ProductCatalogue::editProduct(ProductCatalogue::keyOfEditData(data), record);
    if (!result.ok()) {
        // The form stays open with every entry, so nothing typed is lost.
        if (!result.detail.isEmpty())
            DebugLog::write(result.detail);
        _showToast(result.message().text());
        return;
    }
    _resetFiled();
    if (refresh)
        refresh();
    // Pops only when the navigator has a page to go back to.
    if (MyNavigator::canPop())
        MyNavigator::pop();
}

void EditProduct::_resetFiled()
{
    // Empties seven fields; the category, the tax rate and the picture stay.
    for (ProductField f : {ProductField::Barcode, ProductField::Name, ProductField::OpenQty, ProductField::ReorderPoint,
                           ProductField::ExpiryDate, ProductField::UnitCost, ProductField::UnitPrice})
        setFieldText(f, QString());
}

void EditProduct::_deleteProductDialogue()
{
    // Only a visible screen asks for confirmation.
    if (!isVisible())
        return;
    // The dialog's answer can come after the screen is gone; the QPointer then makes the callback
    // do nothing.
    const QPointer<EditProduct> self(this);
    ConfirmDialog::ask(this, tr("DELETE PRODUCT"), tr("Are you sure you want to delete the product?"), [self] {
        if (self)
            self->_passwordDialog();
    });
}

void EditProduct::_passwordDialog()
{
    PasswordPrompt::ask(this, [this] { _deleteProduct(); });
}

void EditProduct::_deleteProduct()
{
    // The product as it was opened, whatever the fields hold now.
    const ProductCatalogue::OpResult result = ProductCatalogue::deleteProduct(ProductCatalogue::keyOfEditData(data));
    if (!result.ok()) {
        if (!result.detail.isEmpty())
            DebugLog::write(result.detail);
        // A product that is no longer there leaves the screen as it is, without a word.
        if (result.outcome != ProductCatalogue::Outcome::NotFound)
            _showToast(result.message().text());
        return;
    }
    if (refresh)
        refresh();
    if (MyNavigator::canPop())
        MyNavigator::pop();
}
