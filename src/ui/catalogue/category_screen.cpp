/*
 * Shows the category list on top of SearchListScreen. The constructor fills the table model from
 * AppData's filtered categories, follows later changes to the catalogue, then loads the stored
 * categories. A search rebuilds filteredCategories from the full categories list and re-fills the
 * model. openEdit reads its entry from the same filtered list that the table shows, so the table's
 * row numbers and the edited category match.
 */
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
#include "ui/widgets/redraw_on_change.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

CategoryScreen::CategoryScreen(QWidget *parent)
    : SearchListScreen(
        {
            .styleSheet = Theme::Catalogue::categoryScreen(),
            .title = tr("Categories"),
            .addText = tr("Add category"),
            .addName = QStringLiteral("addCategoryButton"),
            .searchPlaceholder = tr("Search product"),
            .searchMaxLength = searchMaxLength,
            // Only the user's changes search; emptying the field from here does not.
            .searchOn = SearchOn::Edits,
            .cancellable = true,
            .tableName = QStringLiteral("categoryTable"),
            .cornerText = bilingualHeader("CategoryScreen", QT_TRANSLATE_NOOP("CategoryScreen", "SL#")),
            .defaultColumnWidth = 100,
            .columns = {{110}, {200, DataTable::ColumnFit::Stretch}},
        },
        parent)
{
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setObjectName(QStringLiteral("categoryScreen"));
    // Parented to the table, so Qt deletes the model together with the table.
    m_model = new CategoryTableModel(table());
    table()->setModel(m_model);

    // Shows what AppData already holds; the load below may leave it unchanged.
    refresh();
    // Each change announced on the catalogue re-fills the table through refresh; it is set up
    // before _getCategories so that the loaded list is shown.
    new RedrawOnChange(this, {&appData().catalogue}, [this] { refresh(); });
    _getCategories();
}

void CategoryScreen::refresh()
{
    static_cast<CategoryTableModel *>(m_model)->setCategories(appData().catalogue.filteredCategories);
}

void CategoryScreen::_getCategories()
{
    // load returns a result that can fail, holding an optional list. A failed read and an empty
    // store both return early and keep both lists.
    const auto loaded = CategoryOps::load();
    if (!loaded || !loaded->has_value())
        return;
    AppData &data = appData();
    data.catalogue.categories = **loaded;
    // A fresh load drops any running filter: the shown list becomes the whole list.
    data.catalogue.filteredCategories = data.catalogue.categories;
    data.catalogue.notifyChanged();
}

void CategoryScreen::applySearch(const QString &text)
{
    AppData &data = appData();
    // Filters the full list, never the shown one, so both narrowing and widening the text work.
    data.catalogue.filteredCategories = CategoryOps::search(data.catalogue.categories, text);
    refresh();
}

void CategoryScreen::cancelSearch()
{
    // The rows of this last search stay until the user edits the text again.
    QLineEdit *search = searchField();
    if (!search->text().isEmpty()) {
        const QPointer<QLineEdit> field(search);
        // Deferred by one event-loop turn and guarded by a QPointer, because the field may be gone
        // when the timer fires.
        QTimer::singleShot(0, search, [field] {
            if (field)
                field->setText(QString());
        });
    }
    // The clear above has not run yet, so this filters again by the old text.
    applySearch(search->text());
    search->clearFocus();
}

void CategoryScreen::openAdd()
{
    MyNavigator::push(new AddCategory);
}

void CategoryScreen::openEdit(int row)
{
    const QList<ProductCategoryModel> &shown = appData().catalogue.filteredCategories;
    // A row outside the shown list, e.g. -1 or a row equal to its size, opens nothing.
    if (row < 0 || row >= shown.size())
        return;
    // editMap packs the row number and the category into the map that EditCategory reads.
    MyNavigator::push(new EditCategory(RecordFields::editMap(row, shown.at(row))));
}
