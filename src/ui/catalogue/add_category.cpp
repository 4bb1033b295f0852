/*
 * Runs the add-category form. It pre-fills the code on construction and again when either field is
 * pressed while the code is empty. On a save, it copies CategoryOps' new list into the app's
 * catalogue, clears the form, shows a green toast and calls refresh.
 */
#include "ui/catalogue/add_category.h"

#include "core/catalogue/category_ops.h"
#include "core/global/global_values.h"
#include "ui/widgets/toast.h"

#include <QEvent>
#include <QLineEdit>

AddCategory::AddCategory(Refresh refresh, QWidget *parent)
    : CategoryForm({tr("Add category"), tr("Please enter category details"), tr("ADD CATEGORY")}, std::move(refresh),
                   parent)
{
    setObjectName(QStringLiteral("addCategory"));
    offerCode();
    codeField()->installEventFilter(this);
    nameField()->installEventFilter(this);
}

void AddCategory::offerCode()
{
    // A code the user typed is never replaced.
    if (codeField()->text().isEmpty())
        codeField()->setText(QString::number(CategoryOps::suggestedCode(appData().catalogue.categories)));
}

bool AddCategory::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the name field also refills an emptied code, not just a press on the code field
    // itself.
    if (event->type() == QEvent::MouseButtonPress && (watched == codeField() || watched == nameField()))
        offerCode();
    return CategoryForm::eventFilter(watched, event);
}

void AddCategory::_postItem()
{
    AppData &data = appData();
    const Result<CategoryOps::SaveResult> saved =
        CategoryOps::addCategory(codeField()->text(), nameField()->text(), data.catalogue.categories);
    if (!saved) {
        _showToast(notSavedText());
        return;
    }
    switch (saved->outcome) {
    // These two outcomes return without any message.
    case CategoryOps::SaveOutcome::CodeNotANumber:
    case CategoryOps::SaveOutcome::NotFound:
        return;
    case CategoryOps::SaveOutcome::CodeExists:
        _showToast(tr("CATEGORY CODE IS EXIST"));
        return;
    case CategoryOps::SaveOutcome::Saved:
        break;
    }
    data.catalogue.categories = saved->categories;
    // The filtered list is reset to the full list, dropping any active filter. notifyChanged fires
    // only after both lists are assigned.
    data.catalogue.filteredCategories = data.catalogue.categories;
    data.catalogue.notifyChanged();
    _resetFiled();
    _showProductToast(tr("NEW CATEGORY ADDED"));
    if (m_refresh)
        m_refresh();
}

void AddCategory::_showProductToast(const QString &text)
{
    Toast::success(this, text, Toast::Place::Bottom);
}
