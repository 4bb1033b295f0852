#pragma once

#include "ui/catalogue/product_form_screen.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QPushButton;

// The screen on which one stored product is changed, and, for an admin,
// deleted behind the confirmation and the password prompt. A stored change or
// a deletion calls `refresh` and closes the screen.
class EditProduct : public ProductFormScreen {
    Q_OBJECT
public:
    explicit EditProduct(QVariantMap data, std::function<void()> refresh = {}, QWidget *parent = nullptr);

    // The product as the Products tab showed it: "index" (its row there) and
    // its stored keys without "picked_qty".
    QVariantMap data;
    // Called once after a stored change or a deletion.
    std::function<void()> refresh;
    // The barcode the product had when the screen opened.
    QString openedBarcode;

    // "DELETE PRODUCT"; nullptr unless the logged-in role is an admin's.
    QPushButton *deleteButton() const { return m_delete; }

    // The confirmation that leads to the password prompt and the deletion.
    void _deleteProductDialogue();

protected:
    void _postItem(const ProductsModel &record) override;

private:
    void _passwordDialog();
    void _deleteProduct();
    void _resetFiled();

    QPushButton *m_delete = nullptr;
};
