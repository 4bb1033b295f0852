#include "ui/catalogue/product_list.h"

#include "core/catalogue/number_text.h"
#include "documents/inventory/inventory_list.h"
#include "core/utilities/app_paths.h"
#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/catalogue/add_product.h"
#include "ui/catalogue/edit_product.h"
#include "core/utilities/debug_log.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/toast.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The shown products, nine columns; the row headers carry the row number
// under a mark that tells whether the product has a picture.
class ProductListTableModel : public QAbstractTableModel {
public:
    explicit ProductListTableModel(QObject *parent)
        : QAbstractTableModel(parent),
          m_withPicture(appIcon(AppIcon::Picture, GlobalColors::primary, 20)),
          m_withoutPicture(appIcon(AppIcon::NoPicture, GlobalColors::primary, 20))
    {
        // Both languages at once, whatever the screen's language. The direction
        // marks keep a line's " ^" or "%" at the end of its own language's
        // reading in either layout.
        const QString ltr(QChar(0x200E));
        const QString rtl(QChar(0x200F));
        m_headers = {QStringLiteral("ITEM & DESCRIPTION ^") + ltr + QStringLiteral("\nوصف السلعة"),
                     QStringLiteral("CODE ^") + ltr + QStringLiteral("\nالشفرة"),
                     QStringLiteral("CATEGORY ^") + ltr + QStringLiteral("\nفئة"),
                     QStringLiteral("EXPIRY ^") + ltr + QStringLiteral("\nالانتهاء"),
                     QStringLiteral("QTY\nكمية"),
                     QStringLiteral("PRICE\nسعر"),
                     QStringLiteral("COST\nكلفة"),
                     QStringLiteral("TAX%") + ltr + QStringLiteral("\nضريبة%") + rtl,
                     QStringLiteral("TAX AMT\nقيمة الضريبة")};
    }

    void setRows(const QList<ProductRef> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ProductCatalogue::columnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return ProductCatalogue::cellText(*m_rows.at(index.row()), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(index.column() == 0 ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                           : Qt::Alignment(Qt::AlignCenter));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
                return m_headers.at(section);
            return {};
        }
        if (section < 0 || section >= m_rows.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(section + 1);
        case Qt::DecorationRole:
            return m_rows.at(section)->image.isEmpty() ? m_withoutPicture : m_withPicture;
        case Qt::FontRole: {
            QFont font;
            font.setPixelSize(14);
            return font;
        }
        default:
            return {};
        }
    }

private:
    QList<ProductRef> m_rows;
    QStringList m_headers;
    QIcon m_withPicture;
    QIcon m_withoutPicture;
};

ProductList::ProductList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ProductList { background-color: %1; }"
                                 "QLabel#screenTitle { color: %2; font-size: 20px; }"
                                 "QPushButton#addProductButton { color: %2; background: transparent;"
                                 " border: 1px solid %2; border-radius: 4px; padding: 6px 14px; font-size: 15px; }"
                                 "QLineEdit#searchField { background: %3; border: 1px solid %4; border-radius: 4px;"
                                 " padding: 8px; font-size: 16px; }"
                                 "QWidget#totalsBar { background-color: %5; }"
                                 "QPushButton#exportButton { color: %2; background: transparent;"
                                 " border: 1px solid %2; border-radius: 4px; padding: 6px 14px; font-size: 15px; }"
                                 "QPushButton#exportButton:disabled { color: %4; border-color: %4; }"
                                 "QLabel[role=\"totalHeader\"] { color: %2; font-size: 13px; font-weight: bold; }"
                                 "QLabel[role=\"totalValue\"] { color: %6; font-size: 15px; }")
                      .arg(GlobalColors::css(GlobalColors::scaffoldBg), GlobalColors::css(GlobalColors::primary),
                           GlobalColors::css(GlobalColors::white), GlobalColors::css(GlobalColors::greyGreenAccent),
                           GlobalColors::css(GlobalColors::lightGreen), GlobalColors::css(GlobalColors::greyLight)));

    m_appBar = new AppBar(false, this);

    // Shows a running bar while a document of the list is made; empty otherwise.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);
    m_progressBar = new QProgressBar(progressStrip);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(4);
    m_progressBar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                                "QProgressBar::chunk { background: %2; }")
                                     .arg(GlobalColors::css(GlobalColors::lightGreen),
                                          GlobalColors::css(GlobalColors::primary)));
    m_progressBar->hide();
    auto *stripLayout = new QHBoxLayout(progressStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progressBar);

    m_addButton = new QPushButton(tr("Add product"));
    m_addButton->setObjectName(QStringLiteral("addProductButton"));
    connect(m_addButton, &QPushButton::clicked, this, &ProductList::openAdd);
    QWidget *titleBar = makeListTitleBar(
        this, tr("Products"), m_addButton);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(
        tr("Search product"));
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
    m_table->setCornerText(QStringLiteral("SL#\nرقم الأمر"));
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    m_table->setDefaultColumnWidth(100);
    const int widths[ProductCatalogue::columnCount] = {250, 140, 140, 100, 100, 100, 100, 120, 100};
    for (int c = 0; c < ProductCatalogue::columnCount; ++c)
        m_table->setColumnWidthFor(c, widths[c]);
    // Only the numbered cell at the start of a row opens the product.
    m_table->setCellsActivateRows(false);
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
    const QStringList headers{tr("PRODUCTS"),
                              tr("COST"),
                              tr("PRICE"),
                              tr("EST. PROFIT")};
    const QStringList names{QStringLiteral("totalProducts"), QStringLiteral("totalCost"), QStringLiteral("totalPrice"),
                            QStringLiteral("totalProfit")};
    for (int i = 0; i < headers.size(); ++i) {
        // The money figures are numbers: aligned to the end.
        const Qt::Alignment align = i == 0 ? Qt::Alignment(Qt::AlignCenter)
                                           : Qt::Alignment(Qt::AlignTrailing | Qt::AlignVCenter);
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
    m_exportButton = new QPushButton(tr("Export"),
                                     totalsBar);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setIcon(appIcon(AppIcon::Document, GlobalColors::primary, 22));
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

    showTotals();
    _getProducts();
}

void ProductList::_getProducts()
{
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
    m_totals = ProductCatalogue::calculateTotals(appData().products);
    showTotals();
}

void ProductList::showTotals()
{
    m_totalLabels.at(0)->setText(QString::number(m_totals.products));
    m_totalLabels.at(1)->setText(fixedText(m_totals.stockCostTotal, 2));
    m_totalLabels.at(2)->setText(fixedText(m_totals.stockPriceTotal, 2));
    m_totalLabels.at(3)->setText(fixedText(m_totals.estimatedProfit, 2));
}

void ProductList::showRows()
{
    m_model->setRows(appData().filteredProducts);
    updateExportButton();
}

void ProductList::updateExportButton()
{
    m_exportButton->setEnabled(!appData().products.isEmpty() && !m_busy);
}

void ProductList::setBusy(bool busy)
{
    m_busy = busy;
    m_progressBar->setVisible(busy);
    updateExportButton();
}

InventoryExportJob *ProductList::_exportProducts()
{
    if (m_busy || appData().products.isEmpty())
        return nullptr;
    return InventoryExportJob::start(this);
}

void ProductList::ensureIndex()
{
    if (!m_index.isBuiltFrom(appData().products))
        m_index.rebuild(appData().products);
}

void ProductList::applySearch(const QString &text)
{
    m_searchText = text;
    ensureIndex();
    appData().filteredProducts = m_index.search(text);
    showRows();
}

void ProductList::cancelSearch()
{
    ensureIndex();
    AppData &data = appData();
    data.filteredProducts = m_index.cancelFilter(m_searchField->text());
    data.drawerProducts = data.products;
    calculateProducts();
    // The rows of this filter stay until the user edits the text again.
    if (!m_searchField->text().isEmpty()) {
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
    const std::optional<ProductCatalogue::SortKey> key = ProductCatalogue::sortKeyOfColumn(column);
    if (!key)
        return;
    ProductCatalogue::sortCatalogue(*key);
    showRows();
}

void ProductList::openAdd()
{
    const QPointer<ProductList> self(this);
    MyNavigator::push(new AddProduct(QString(), [self] {
        if (self)
            self->refresh();
    }));
}

void ProductList::openEdit(int row)
{
    const QList<ProductRef> &shown = appData().filteredProducts;
    if (row < 0 || row >= shown.size())
        return;
    const QPointer<ProductList> self(this);
    MyNavigator::push(new EditProduct(ProductCatalogue::editData(row, *shown.at(row)), [self] {
        if (self)
            self->refresh();
    }));
}

// ---- the inventory list job ------------------------------------------------

namespace {

InventoryExportJob::PdfBuilder g_inventoryBuilder;
InventoryExportJob::Clock g_inventoryClock;


} // namespace

void InventoryExportJob::setPdfBuilder(PdfBuilder builder) { g_inventoryBuilder = std::move(builder); }
void InventoryExportJob::setClock(Clock clock) { g_inventoryClock = std::move(clock); }

QString InventoryExportJob::failedText()
{
    return tr("COULD NOT EXPORT THE INVENTORY LIST");
}

InventoryExportJob::InventoryExportJob(ProductList *tab) : m_tab(tab), m_window(tab ? tab->window() : nullptr) {}

InventoryExportJob *InventoryExportJob::start(ProductList *tab)
{
    if (!tab || tab->busy())
        return nullptr;
    auto *job = new InventoryExportJob(tab);
    tab->setBusy(true);
    tab->calculateProducts();
    QTimer::singleShot(buildDelayMs, job, [job] { job->build(); });
    return job;
}

void InventoryExportJob::build()
{
    const QDateTime now = g_inventoryClock ? g_inventoryClock() : QDateTime::currentDateTime();
    // Read after the wait: the list and the settings as they are now.
    const AppData &data = appData();
    const InventoryList::Data document =
        InventoryList::build(data.products, InventoryList::Business::fromAppData(data), now);
    const PdfBuilder &builder = g_inventoryBuilder ? g_inventoryBuilder : PdfBuilder(InventoryListDocument::buildPdf);
    const Result<QByteArray> pdf = builder(document);
    if (!pdf)
        return fail(pdf.error());
    if (pdf->isEmpty())
        return fail(QStringLiteral("the inventory list is empty"));
    m_pdf = *pdf;

    const QString fileName = InventoryList::fileName(now.date());
    SavePdfDialog::save(m_window, fileName, m_pdf, this, [this](const Status &saved) {
        if (saved)
            end(true);
        else
            fail(saved.error());
    });
}

void InventoryExportJob::fail(const QString &message)
{
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    if (m_window && m_window->isVisible())
        Toast::error(m_window, failedText());
    end(false);
}

void InventoryExportJob::end(bool ok)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_tab)
        m_tab->setBusy(false);
    Q_EMIT ended(ok);
    deleteLater();
}
