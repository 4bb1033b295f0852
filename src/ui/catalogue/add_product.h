#pragma once

#include "ui/catalogue/product_form_screen.h"

#include <QString>

#include <functional>

class QPushButton;

// The screen on which new products are entered one after another. Each stored
// product empties the form for the next one (the category, reorder point, tax
// rate and picture stay) and calls `refresh`; the screen stays open.
class AddProduct : public ProductFormScreen {
    Q_OBJECT
public:
    explicit AddProduct(QString barcode = {}, std::function<void()> refresh = {}, QWidget *parent = nullptr);

    // The text the barcode field starts with ("" for none).
    QString barcode;
    // Called once after each stored product.
    std::function<void()> refresh;

    QPushButton *categoriesButton() const { return m_categories; }

protected:
    void _postItem(const ProductsModel &record) override;

private:
    void _resetFiled();

    QPushButton *m_categories = nullptr;
};
