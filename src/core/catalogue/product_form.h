#pragma once

#include "core/l10n/local_text.h"
#include "core/models/product_models.h"

#include <QList>
#include <QMap>
#include <QString>

// The fields of the product form, in the order the form shows them.
enum class ProductField {
    Category,
    Barcode,
    Name,
    ExpiryDate,
    ReorderPoint,
    OpenQty,
    UnitCost,
    UnitPrice,
    TaxRate,
};

// The texts of the form's fields as typed.
struct ProductFormValues {
    QString category;
    QString barcode;
    QString name;
    QString expiryDate;
    QString reorderPoint;
    QString openQty;
    QString unitCost;
    QString unitPrice;
    QString taxRate;

    QString text(ProductField field) const;
    void setText(ProductField field, const QString &text);
    bool operator==(const ProductFormValues &) const = default;
};

// The rules of the product form that do not need a window: its checks on
// submit, the reformatting of number fields when they lose the focus, and the
// record made from the form.
namespace ProductForm {

inline constexpr int barcodeMaxLength = 20;
inline constexpr int barcodeMinLength = 4;
inline constexpr int nameMaxLength = 60;
inline constexpr int nameMinLength = 2;
inline constexpr const char *expiryDateFormat = "yyyy-MM-dd";

QList<ProductField> allFields();

// The field's label.
LocalText label(ProductField field);

// The message of the field's check on submit, empty when the text passes.
LocalText check(ProductField field, const QString &text);

// Every field whose check fails, with its message; empty when all pass.
QMap<ProductField, LocalText> validate(const ProductFormValues &values);

// The text a field takes when it loses the focus: open quantity and reorder
// point with 3 decimals, unit cost and unit price with 2, so that 12 reads
// 12.000 and 3 reads 3.00. Every other field, an empty text and a text that is
// not a number stay as they are.
QString reformatOnFocusLoss(ProductField field, const QString &text);

// A product name as stored: upper case, every "." turned into ",".
QString normaliseName(const QString &name);

// The record made from a form whose checks passed: barcode as typed, the
// normalised name, the chosen category, `imageName`, the quantities read as
// numbers (an empty reorder point is 0), picked quantity 0, and cost, price
// and tax rate holding exactly their 2-decimal values.
ProductsModel makeRecord(const ProductFormValues &values, const QString &imageName);

// The form's texts for a stored record, as the edit form opens: the texts as
// stored, quantities with 3 decimals, money and the tax rate with 2.
ProductFormValues valuesOf(const ProductsModel &record);

} // namespace ProductForm
