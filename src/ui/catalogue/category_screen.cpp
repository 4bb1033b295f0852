#include "ui/catalogue/category_screen.h"

#include "core/catalogue/category_ops.h"
#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/catalogue/add_category.h"
#include "ui/catalogue/edit_category.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/data_table.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The shown categories, two columns: code and name.
class CategoryTableModel : public QAbstractTableModel {
public:
    explicit CategoryTableModel(QObject *parent)
        : QAbstractTableModel(parent),
          m_arrow(appIcon(AppIcon::ArrowForward, GlobalColors::primary, 16))
    {
        m_headers = {QStringLiteral("CODE \nرمز الفئة"), QStringLiteral("CATEGORY \nفئة")};
    }

    void setCategories(const QList<ProductCategoryModel> &categories)
    {
        beginResetModel();
        m_categories = categories;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_categories.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_categories.size())
            return {};
        const ProductCategoryModel &category = m_categories.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? QString::number(category.categoryCode) : category.categoryName;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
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
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(section + 1);
        case Qt::DecorationRole:
            return m_arrow;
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
    QList<ProductCategoryModel> m_categories;
    QStringList m_headers;
    QIcon m_arrow;
};

} // namespace

CategoryScreen::CategoryScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CategoryScreen { background-color: %1; }"
                                 "QLabel#screenTitle { color: %2; font-size: 20px; }"
                                 "QPushButton#addCategoryButton { color: %2; background: transparent;"
                                 " border: 1px solid %2; border-radius: 4px; padding: 6px 14px; font-size: 15px; }"
                                 "QLineEdit#searchField { background: %3; border: 1px solid %4; border-radius: 4px;"
                                 " padding: 8px; font-size: 16px; }")
                      .arg(GlobalColors::css(GlobalColors::scaffoldBg), GlobalColors::css(GlobalColors::primary),
                           GlobalColors::css(GlobalColors::white), GlobalColors::css(GlobalColors::greyGreenAccent)));

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    m_addButton = new QPushButton(tr("Add category"));
    m_addButton->setObjectName(QStringLiteral("addCategoryButton"));
    connect(m_addButton, &QPushButton::clicked, this, &CategoryScreen::openAdd);
    QWidget *titleBar = makeListTitleBar(
        this, tr("Categories"), m_addButton);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(
        tr("Search product"));
    decorateSearchField(m_searchField, [this] { cancelSearch(); });
    // Only the user's changes search; emptying the field from here does not.
    connect(m_searchField, &QLineEdit::textEdited, this, &CategoryScreen::applySearch);

    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("categoryTable"));
    m_model = new CategoryTableModel(m_table);
    m_table->setModel(m_model);
    m_table->setCornerText(QStringLiteral("SL#\nرقم الأمر"));
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    m_table->setDefaultColumnWidth(100);
    m_table->setColumnWidthFor(0, 110);
    m_table->setColumnWidthFor(1, 200);
    // Only the numbered cell at the start of a row opens the row.
    m_table->setCellsActivateRows(false);
    connect(m_table, &DataTable::rowActivated, this, &CategoryScreen::openEdit);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 8);
    searchRow->addWidget(m_searchField);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(titleBar);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);

    refresh();
    _getCategories();
}

void CategoryScreen::refresh()
{
    static_cast<CategoryTableModel *>(m_model)->setCategories(appData().filteredCategories);
}

void CategoryScreen::_getCategories()
{
    const auto loaded = CategoryOps::load();
    if (!loaded || !loaded->has_value())
        return;
    AppData &data = appData();
    data.categories = **loaded;
    data.filteredCategories = data.categories;
    refresh();
}

void CategoryScreen::applySearch(const QString &text)
{
    m_searchText = text;
    AppData &data = appData();
    data.filteredCategories = CategoryOps::search(data.categories, text);
    refresh();
}

void CategoryScreen::cancelSearch()
{
    // The rows of this last search stay until the user edits the text again.
    if (!m_searchField->text().isEmpty()) {
        const QPointer<QLineEdit> field(m_searchField);
        QTimer::singleShot(0, m_searchField, [field] {
            if (field)
                field->setText(QString());
        });
    }
    applySearch(m_searchField->text());
    m_searchField->clearFocus();
}

void CategoryScreen::openAdd()
{
    const QPointer<CategoryScreen> self(this);
    MyNavigator::push(new AddCategory([self] {
        if (self)
            self->refresh();
    }));
}

void CategoryScreen::openEdit(int row)
{
    const QList<ProductCategoryModel> &shown = appData().filteredCategories;
    if (row < 0 || row >= shown.size())
        return;
    const ProductCategoryModel &category = shown.at(row);
    const QVariantMap data{
        {QStringLiteral("index"), row},
        {QStringLiteral("category_code"), category.categoryCode},
        {QStringLiteral("category_name"), category.categoryName},
    };
    const QPointer<CategoryScreen> self(this);
    MyNavigator::push(new EditCategory(data, [self] {
        if (self)
            self->refresh();
    }));
}
