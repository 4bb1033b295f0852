/*
 * Builds the Products tab and keeps its table, totals bar and export button in step with the
 * shared catalogue in appData(). The constructor lays out the app bar, progress strip, title bar,
 * search row, table and totals bar, then loads the stored products. A RedrawOnChange watching
 * appData().catalogue calls refresh() after each change, so sorting only has to change the
 * catalogue and the screen follows. Searches go through m_index, which ensureIndex() rebuilds
 * whenever it no longer matches the product list, and write filteredProducts, which showRows()
 * hands to the table model. m_busy, set through setBusy(), drives both the export button and the
 * progress strip.
 */
#include "ui/catalogue/product_list.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/utilities/debug_log.h"
#include "ui/catalogue/add_product.h"
#include "ui/catalogue/edit_product.h"
#include "ui/catalogue/inventory_export_job.h"
#include "ui/catalogue/product_list_table_model.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/catalogue_styles.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/bilingual_header.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/redraw_on_change.h"
#include "ui/widgets/search_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ProductList::ProductList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Catalogue::productList());

    m_appBar = new AppBar(false, this);

    // Shows a running bar while a document of the list is made; empty otherwise.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);
    m_progressBar = new QProgressBar(progressStrip);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 makes the bar run as a busy indicator with no fraction, so no progress
    // value ever has to be fed to it.
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(4);
    m_progressBar->setStyleSheet(Theme::Catalogue::progressBar());
    m_progressBar->hide();
    auto *stripLayout = new QHBoxLayout(progressStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progressBar);

    m_addButton = new QPushButton(tr("Add product"));
    m_addButton->setObjectName(QStringLiteral("addProductButton"));
    connect(m_addButton, &QPushButton::clicked, this, &ProductList::openAdd);
    QWidget *titleBar = makeListTitleBar(this, tr("Products"), m_addButton);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(tr("Search product"));
    decorateSearchField(m_searchField, [this] { cancelSearch(); });
    // Only the user's changes search; emptying the field from here does not.
    connect(m_searchField, &QLineEdit::textEdited, this, &ProductList::applySearch);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 8);
    searchRow->addWidget(m_searchField);

    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("productTable"));
    m_model = new ProductListTableModel(m_table);
    m_table->setModel(m_model);
    m_table->setCornerText(bilingualHeader("ProductList", QT_TRANSLATE_NOOP("ProductList", "SL#")));
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    m_table->setDefaultColumnWidth(100);
    // One width per catalogue column, in header order. The stretch on column 0 and the elide on
    // column 2 below then adjust the item and category columns beyond these starting widths.
    const int widths[ProductCatalogue::columnCount] = {250, 140, 140, 100, 100, 100, 100, 120, 100};
    for (int c = 0; c < ProductCatalogue::columnCount; ++c)
        m_table->setColumnWidthFor(c, widths[c]);
    m_table->setColumnFit(0, DataTable::ColumnFit::Stretch);
    m_table->setColumnFit(2, DataTable::ColumnFit::Elide); // category
    // Only the numbered cell at the start of a row opens the product.
    m_table->setCellsActivateRows(false);
    // The row is an index into the shown, filtered list, not into every product; openEdit() checks
    // it against filteredProducts.
    connect(m_table, &DataTable::rowActivated, this, &ProductList::openEdit);
    connect(m_table, &DataTable::headerClicked, this, &ProductList::sortBy);

    // The totals bar: one row of figures at the end (the window is never too narrow for it).
    auto *totalsBar = new QWidget(this);
    totalsBar->setObjectName(QStringLiteral("totalsBar"));
    totalsBar->setAttribute(Qt::WA_StyledBackground);
    auto *figures = new QWidget(totalsBar);
    figures->setObjectName(QStringLiteral("totalsTable"));
    auto *grid = new QGridLayout(figures);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(2);
    const QStringList headers{tr("PRODUCTS"), tr("COST"), tr("PRICE"), tr("EST. PROFIT")};
    const QStringList names{QStringLiteral("totalProducts"), QStringLiteral("totalCost"), QStringLiteral("totalPrice"),
                            QStringLiteral("totalProfit")};
    // headers and names are paired by index, and the value labels go into m_totalLabels in that
    // same order: products, cost, price, profit. showTotals() relies on positions 0 to 3.
    for (int i = 0; i < headers.size(); ++i) {
        // The money figures are numbers: aligned to the end.
        const Qt::Alignment align =
            i == 0 ? Qt::Alignment(Qt::AlignCenter) : Qt::Alignment(Qt::AlignTrailing | Qt::AlignVCenter);
        auto *header = new QLabel(headers.at(i), figures);
        header->setProperty("role", QStringLiteral("totalHeader"));
        header->setAlignment(align);
        auto *value = new QLabel(figures);
        value->setObjectName(names.at(i));
        value->setProperty("role", QStringLiteral("totalValue"));
        value->setAlignment(align);
        grid->addWidget(header, 0, i);
        grid->addWidget(value, 1, i);
        m_totalLabels.append(value);
    }
    m_exportButton = new QPushButton(tr("Export"), totalsBar);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setIcon(appIcon(AppIcon::Document, Theme::Colour::primary, 22));
    m_exportButton->setIconSize(QSize(22, 22));
    m_exportButton->setCursor(Qt::PointingHandCursor);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { _exportProducts(); });

    auto *totalsLayout = new QHBoxLayout(totalsBar);
    totalsLayout->setContentsMargins(16, 4, 16, 4);
    totalsLayout->addWidget(m_exportButton, 0, Qt::AlignVCenter);
    totalsLayout->addStretch(1);
    totalsLayout->addWidget(figures);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(progressStrip);
    layout->addWidget(titleBar);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(totalsBar);

    // Filled before loading so the bar has text even when loading fails or reports false, in which
    // case calculateProducts() is not called and m_totals keeps its initial values.
    showTotals();
    _getProducts();
    // The helper is given this widget. Any change to appData().catalogue, such as a sort from
    // sortBy(), comes back here as refresh().
    new RedrawOnChange(this, {&appData().catalogue}, [this] { refresh(); });
}

void ProductList::_getProducts()
{
    // An error is only logged. True recomputes the totals, false leaves them as they are. In every
    // case showRows() still shows whatever the catalogue's filtered list holds.
    const Result<bool> loaded = ProductCatalogue::loadProducts();
    if (!loaded)
        DebugLog::write(QStringLiteral("products: ") + loaded.error());
    else if (*loaded)
        calculateProducts();
    showRows();
}

void ProductList::refresh()
{
    calculateProducts();
    showRows();
}

void ProductList::calculateProducts()
{
    // The totals run over every product, not the filtered list, so a search never changes the
    // figures in the totals bar.
    m_totals = ProductCatalogue::calculateTotals(appData().catalogue.products);
    showTotals();
}

void ProductList::showTotals()
{
    m_totalLabels.at(0)->setText(QString::number(m_totals.products));
    // The three money figures use two decimals; the product count is a plain integer.
    m_totalLabels.at(1)->setText(fixedText(m_totals.stockCostTotal, 2));
    m_totalLabels.at(2)->setText(fixedText(m_totals.stockPriceTotal, 2));
    m_totalLabels.at(3)->setText(fixedText(m_totals.estimatedProfit, 2));
}

void ProductList::showRows()
{
    // The model copies the list and resets, so the view redraws from scratch on each call.
    m_model->setRows(appData().catalogue.filteredProducts);
    updateExportButton();
}

void ProductList::updateExportButton()
{
    // Both conditions are required: an empty catalogue keeps the button disabled even when idle,
    // and a running job disables it even when products exist.
    m_exportButton->setEnabled(!appData().catalogue.products.isEmpty() && !m_busy);
}

void ProductList::setBusy(bool busy)
{
    m_busy = busy;
    m_progressBar->setVisible(busy);
    updateExportButton();
}

InventoryExportJob *ProductList::_exportProducts()
{
    // The same test as the button's enabled state, so a direct call while a job runs returns
    // nullptr instead of starting a second job.
    if (m_busy || appData().catalogue.products.isEmpty())
        return nullptr;
    return InventoryExportJob::start(this);
}

void ProductList::ensureIndex()
{
    // Rebuilt only when the catalogue it was built from differs, so typing a series of characters
    // reuses one index.
    if (!m_index.isBuiltFrom(appData().catalogue.products))
        m_index.rebuild(appData().catalogue.products);
}

void ProductList::applySearch(const QString &text)
{
    // Kept for searchText(); the field's own text can be cleared from code without passing through
    // here.
    m_searchText = text;
    ensureIndex();
    // The result replaces the shared filteredProducts, so anything else reading the catalogue's
    // filtered list sees the search result too.
    appData().catalogue.filteredProducts = m_index.search(text);
    showRows();
}

void ProductList::cancelSearch()
{
    ensureIndex();
    AppData &data = appData();
    // The filter is given the text still in the field, because the field is cleared only later.
    // The drawer list returns to every product.
    data.catalogue.filteredProducts = m_index.cancelFilter(m_searchField->text());
    data.catalogue.drawerProducts = data.catalogue.products;
    calculateProducts();
    // The rows of this filter stay until the user edits the text again.
    if (!m_searchField->text().isEmpty()) {
        // The field is cleared on a zero timer, after the cancel click has been handled. The
        // QPointer and the context object both drop the call if the field is deleted first.
        // setText() does not emit textEdited, so this clearing does not run applySearch().
        const QPointer<QLineEdit> field(m_searchField);
        QTimer::singleShot(0, m_searchField, [field] {
            if (field)
                field->setText(QString());
        });
    }
    showRows();
}

void ProductList::sortBy(int column)
{
    // Only the sortable columns have a key; a click on any other header returns here and leaves
    // the order as it is.
    const std::optional<ProductCatalogue::SortKey> key = ProductCatalogue::sortKeyOfColumn(column);
    if (!key)
        return;
    // The catalogue's change redraws the rows.
    ProductCatalogue::sortCatalogue(*key);
}

void ProductList::openAdd()
{
    MyNavigator::push(new AddProduct(QString()));
}

void ProductList::openEdit(int row)
{
    const QList<ProductRef> &shown = appData().catalogue.filteredProducts;
    // A row outside the shown list, such as one from a list that was replaced, is ignored.
    if (row < 0 || row >= shown.size())
        return;
    // The edit data is built from the row's position and the product the reference points to.
    MyNavigator::push(new EditProduct(ProductCatalogue::editData(row, *shown.at(row))));
}
