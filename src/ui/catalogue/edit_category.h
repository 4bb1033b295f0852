#pragma once

#include "ui/catalogue/category_form.h"

#include <QVariantMap>

// The form that changes the code or the name of a category. `data` holds
// "index" (its row in the shown list; not used), "category_code" and
// "category_name"; the category is found again in the stored list by that
// code and name. A code that another category has refuses the whole save
// and keeps the form open; a stored save closes it.
class EditCategory : public CategoryForm {
    Q_OBJECT
public:
    explicit EditCategory(const QVariantMap &data, Refresh refresh = {}, QWidget *parent = nullptr);

    qint64 formerCode() const { return m_formerCode; }
    QString formerName() const { return m_formerName; }

protected:
    void _postItem() override;

private:
    QVariantMap m_data;
    qint64 m_formerCode = 0;
    QString m_formerName;
};
