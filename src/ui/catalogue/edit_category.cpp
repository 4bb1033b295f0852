#include "ui/catalogue/edit_category.h"

#include "core/catalogue/category_ops.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/my_navigator.h"

#include <QLineEdit>

EditCategory::EditCategory(const QVariantMap &data, Refresh refresh, QWidget *parent)
    : CategoryForm({AppLocalizations::pick(QStringLiteral("Edit category"), QStringLiteral("تحرير الفئة")),
                    AppLocalizations::pick(QStringLiteral("Please edit category details"),
                                           QStringLiteral("الرجاء تحرير تفاصيل الفئة")),
                    AppLocalizations::pick(QStringLiteral("EDIT CATEGORY"), QStringLiteral("تحرير الفئة"))},
                   std::move(refresh), parent),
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
        m_formerCode, m_formerName, codeField()->text(), nameField()->text(), data.categories);
    if (!saved) {
        _showToast(notSavedText());
        return;
    }
    switch (saved->outcome) {
    case CategoryOps::SaveOutcome::CodeNotANumber:
        return;
    case CategoryOps::SaveOutcome::CodeExists:
        _showToast(AppLocalizations::pick(QStringLiteral("CATEGORY CODE IS EXIST"), QStringLiteral("كود الفئة موجود")));
        return;
    case CategoryOps::SaveOutcome::NotFound:
        _showToast(AppLocalizations::pick(QStringLiteral("CATEGORY NOT FOUND"), QStringLiteral("الفئة غير موجودة")));
        return;
    case CategoryOps::SaveOutcome::Saved:
        break;
    }
    data.categories = saved->categories;
    data.filteredCategories = data.categories;
    _resetFiled();
    if (m_refresh)
        m_refresh();
    MyNavigator::pop();
}
