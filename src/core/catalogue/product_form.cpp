/*
 * Holds the product form's field texts and the rules that link them to a ProductsModel record.
 * ProductFormValues gives field-by-field access, so validate can walk allFields and run check on
 * each field. valuesOf fills the form from a record, reformatOnFocusLoss tidies number fields as
 * the user leaves them, and makeRecord turns passing texts into a record. Number texts are read
 * with readNumber and written with fixedText, so a record opened and saved unchanged keeps its 2-
 * and 3-decimal values.
 */
#include "core/catalogue/product_form.h"

#include "core/catalogue/number_text.h"
#include "core/shared_preferences/store_codec.h"

QString ProductFormValues::text(ProductField field) const
{
    // One case per ProductField; the return after the switch only serves a value outside the enum.
    switch (field) {
    case ProductField::Category:
        return category;
    case ProductField::Barcode:
        return barcode;
    case ProductField::Name:
        return name;
    case ProductField::ExpiryDate:
        return expiryDate;
    case ProductField::ReorderPoint:
        return reorderPoint;
    case ProductField::OpenQty:
        return openQty;
    case ProductField::UnitCost:
        return unitCost;
    case ProductField::UnitPrice:
        return unitPrice;
    case ProductField::TaxRate:
        return taxRate;
    }
    return QString();
}

void ProductFormValues::setText(ProductField field, const QString &text)
{
    switch (field) {
    case ProductField::Category:
        category = text;
        break;
    case ProductField::Barcode:
        barcode = text;
        break;
    case ProductField::Name:
        name = text;
        break;
    case ProductField::ExpiryDate:
        expiryDate = text;
        break;
    case ProductField::ReorderPoint:
        reorderPoint = text;
        break;
    case ProductField::OpenQty:
        openQty = text;
        break;
    case ProductField::UnitCost:
        unitCost = text;
        break;
    case ProductField::UnitPrice:
        unitPrice = text;
        break;
    case ProductField::TaxRate:
        taxRate = text;
        break;
    }
}

namespace ProductForm {

QList<ProductField> allFields()
{
    // Lists the fields in enum order; validate checks only the fields named here.
    return {ProductField::Category,   ProductField::Barcode,      ProductField::Name,
            ProductField::ExpiryDate, ProductField::ReorderPoint, ProductField::OpenQty,
            ProductField::UnitCost,   ProductField::UnitPrice,    ProductField::TaxRate};
}

LocalText label(ProductField field)
{
    switch (field) {
    case ProductField::Category:
        // QT_TRANSLATE_NOOP only marks the text for translation extraction. The LocalText carries
        // the context, so the text can be translated when it is shown.
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Category name")};
    case ProductField::Barcode:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Product code or barcode")};
    case ProductField::Name:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Product name and description")};
    case ProductField::ExpiryDate:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Expiry date")};
    case ProductField::ReorderPoint:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Reorder point")};
    case ProductField::OpenQty:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Open Qty")};
    case ProductField::UnitCost:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Unit cost")};
    case ProductField::UnitPrice:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Unit price")};
    case ProductField::TaxRate:
        return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Tax rate")};
    }
    return {};
}

LocalText check(ProductField field, const QString &text)
{
    switch (field) {
    case ProductField::Barcode:
        // Counts characters of any kind, although the message speaks of digits.
        if (text.isEmpty())
            return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Enter a valid product code")};
        // Example: "123" fails with the length message and "1234" passes; the maximum length is
        // not checked here.
        if (text.size() < barcodeMinLength)
            return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Please enter at least 4 digits")};
        return {};
    case ProductField::Name:
        // An empty name fails here, as does a single character.
        if (text.size() < nameMinLength)
            return {"ProductForm", QT_TRANSLATE_NOOP("ProductForm", "Please enter item name and description")};
        return {};
    case ProductField::OpenQty:
    case ProductField::UnitCost:
    case ProductField::UnitPrice:
    case ProductField::TaxRate: {
        // These fields name themselves in their message.
        const std::optional<double> value = readNumber(text);
        // Zero passes. "-1", "abc" and "" fail, because readNumber gives no value for an empty
        // text.
        if (!value || *value < 0)
            return label(field);
        return {};
    }
    // These fields have no check on submit, so they may be empty or hold anything.
    case ProductField::Category:
    case ProductField::ExpiryDate:
    case ProductField::ReorderPoint:
        return {};
    }
    return {};
}

QMap<ProductField, LocalText> validate(const ProductFormValues &values)
{
    QMap<ProductField, LocalText> failures;
    for (ProductField field : allFields()) {
        // Each field is checked against its own text, and one failure does not stop the others, so
        // every message can be shown at once.
        LocalText message = check(field, values.text(field));
        if (!message.isEmpty())
            failures.insert(field, std::move(message));
    }
    return failures;
}

QString reformatOnFocusLoss(ProductField field, const QString &text)
{
    int decimals = 0;
    switch (field) {
    case ProductField::OpenQty:
    case ProductField::ReorderPoint:
        decimals = 3;
        break;
    case ProductField::UnitCost:
    case ProductField::UnitPrice:
        decimals = 2;
        break;
    // Category, barcode, name, expiry date and tax rate keep their text as typed.
    default:
        return text;
    }
    const std::optional<double> value = readNumber(text);
    // A text that is not a number is left alone, for check to report on submit.
    if (!value)
        return text;
    return fixedText(*value, decimals);
}

QString normaliseName(const QString &name)
{
    QString stored = name.toUpper();
    // Example: "cola 1.5l" becomes "COLA 1,5L".
    stored.replace(QLatin1Char('.'), QLatin1Char(','));
    return stored;
}

ProductsModel makeRecord(const ProductFormValues &values, const QString &imageName)
{
    ProductsModel record;
    record.barcode = textAsStored(values.barcode);
    record.item = normaliseName(values.name);
    record.category = values.category;
    record.image = imageName;
    // A missing number becomes 0, so an empty or unreadable reorder point is stored as 0. The
    // quantities are not rounded, unlike cost, price and tax rate.
    record.itemQty = readNumber(values.openQty).value_or(0.0);
    record.pickedQty = 0.0;
    record.reorderPoint = readNumber(values.reorderPoint).value_or(0.0);
    record.expiryDate = values.expiryDate;
    // roundedTo stores 1.005 as exactly the double of "1.01", which matches what the form showed.
    record.cost = roundedTo(readNumber(values.unitCost).value_or(0.0), 2);
    record.price = roundedTo(readNumber(values.unitPrice).value_or(0.0), 2);
    record.taxRate = roundedTo(readNumber(values.taxRate).value_or(0.0), 2);
    return record;
}

ProductFormValues valuesOf(const ProductsModel &record)
{
    ProductFormValues values;
    values.category = record.category;
    values.barcode = record.barcode;
    values.name = record.item;
    values.expiryDate = record.expiryDate;
    // Uses the same decimals as reformatOnFocusLoss, so a stock of 12 opens as 12.000.
    values.reorderPoint = fixedText(record.reorderPoint, 3);
    values.openQty = fixedText(record.itemQty, 3);
    values.unitCost = fixedText(record.cost, 2);
    values.unitPrice = fixedText(record.price, 2);
    values.taxRate = fixedText(record.taxRate, 2);
    return values;
}

} // namespace ProductForm
