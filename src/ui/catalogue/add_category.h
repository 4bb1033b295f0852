#pragma once

#include "ui/catalogue/category_form.h"

// The form that stores a new category. It offers the next free code (the
// highest code plus one) whenever its code field is empty and is tapped, and
// stays open after a save for the next category.
class AddCategory : public CategoryForm {
    Q_OBJECT
public:
    // `refresh` runs after each stored category.
    explicit AddCategory(Refresh refresh = {}, QWidget *parent = nullptr);

protected:
    void _postItem() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the suggested code into the code field when that field is empty.
    void offerCode();
    // The green toast of this form: 1 s at the bottom of the window.
    void _showProductToast(const QString &text);
};
