/*
 * Fills the category form with the category being edited and saves the change. The former code and
 * name are read from the data map and shown in the fields. _postItem asks CategoryOps to apply the
 * new texts to AppData's full list, finding the category by its former code and name.
 */
#include "ui/catalogue/edit_category.h"

#include "core/catalogue/category_ops.h"
#include "core/global/global_values.h"
#include "ui/shell/my_navigator.h"

#include <QLineEdit>

EditCategory::EditCategory(const QVariantMap &data, Refresh refresh, QWidget *parent)
    : CategoryForm({tr("Edit category"), tr("Please edit category details"), tr("EDIT CATEGORY")}, std::move(refresh),
                   parent),
      m_data(data),
      m_formerCode(data.value(QStringLiteral("category_code")).toLongLong()),
      m_formerName(data.value(QStringLiteral("category_name")).toString())
{
    setObjectName(QStringLiteral("editCategory"));
    codeField()->setText(QString::number(m_formerCode));
    nameField()->setText(m_formerName);
}

void EditCategory::_postItem()
{
    AppData &data = appData();
    const Result<CategoryOps::SaveResult> saved = CategoryOps::editCategory(
        m_formerCode, m_formerName, codeField()->text(), nameField()->text(), data.catalogue.categories);
    // A failed edit keeps the form open with the user's texts.
    if (!saved) {
        _showToast(notSavedText());
        return;
    }
    switch (saved->outcome) {
    case CategoryOps::SaveOutcome::CodeNotANumber:
        return;
    case CategoryOps::SaveOutcome::CodeExists:
        _showToast(tr("CATEGORY CODE IS EXIST"));
        return;
    case CategoryOps::SaveOutcome::NotFound:
        _showToast(tr("CATEGORY NOT FOUND"));
        return;
    case CategoryOps::SaveOutcome::Saved:
        break;
    }
    // The returned list replaces the stored one. The shown list is reset to the whole list, which
    // drops any filter that the list screen had.
    data.catalogue.categories = saved->categories;
    data.catalogue.filteredCategories = data.catalogue.categories;
    data.catalogue.notifyChanged();
    _resetFiled();
    if (m_refresh)
        m_refresh();
    MyNavigator::pop();
}
