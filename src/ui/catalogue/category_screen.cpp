#include "ui/catalogue/category_screen.h"

#include "core/catalogue/category_ops.h"
#include "core/global/global_values.h"
#include "core/models/record_fields.h"
#include "ui/catalogue/add_category.h"
#include "ui/catalogue/category_table_model.h"
#include "ui/catalogue/edit_category.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/catalogue_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/bilingual_header.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/redraw_on_change.h"
#include "ui/widgets/search_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CategoryScreen::CategoryScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Catalogue::categoryScreen());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    m_addButton = new QPushButton(tr("Add category"));
    m_addButton->setObjectName(QStringLiteral("addCategoryButton"));
    connect(m_addButton, &QPushButton::clicked, this, &CategoryScreen::openAdd);
    QWidget *titleBar = makeListTitleBar(this, tr("Categories"), m_addButton);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(tr("Search product"));
    decorateSearchField(m_searchField, [this] { cancelSearch(); });
    // Only the user's changes search; emptying the field from here does not.
    connect(m_searchField, &QLineEdit::textEdited, this, &CategoryScreen::applySearch);

    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("categoryTable"));
    m_model = new CategoryTableModel(m_table);
    m_table->setModel(m_model);
    m_table->setCornerText(bilingualHeader("CategoryScreen", QT_TRANSLATE_NOOP("CategoryScreen", "SL#")));
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    m_table->setDefaultColumnWidth(100);
    m_table->setColumnWidthFor(0, 110);
    m_table->setColumnWidthFor(1, 200);
    m_table->setColumnFit(1, DataTable::ColumnFit::Stretch);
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
    new RedrawOnChange(this, {&appData().catalogue}, [this] { refresh(); });
    _getCategories();
}

void CategoryScreen::refresh()
{
    static_cast<CategoryTableModel *>(m_model)->setCategories(appData().catalogue.filteredCategories);
}

void CategoryScreen::_getCategories()
{
    const auto loaded = CategoryOps::load();
    if (!loaded || !loaded->has_value())
        return;
    AppData &data = appData();
    data.catalogue.categories = **loaded;
    data.catalogue.filteredCategories = data.catalogue.categories;
    data.catalogue.notifyChanged();
}

void CategoryScreen::applySearch(const QString &text)
{
    m_searchText = text;
    AppData &data = appData();
    data.catalogue.filteredCategories = CategoryOps::search(data.catalogue.categories, text);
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
    MyNavigator::push(new AddCategory);
}

void CategoryScreen::openEdit(int row)
{
    const QList<ProductCategoryModel> &shown = appData().catalogue.filteredCategories;
    if (row < 0 || row >= shown.size())
        return;
    MyNavigator::push(new EditCategory(RecordFields::editMap(row, shown.at(row))));
}
