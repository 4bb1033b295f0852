#include "core/catalogue/product_form.h"

#include "core/catalogue/number_text.h"

QString ProductFormValues::text(ProductField field) const
{
    switch (field) {
    case ProductField::Category: return category;
    case ProductField::Barcode: return barcode;
    case ProductField::Name: return name;
    case ProductField::ExpiryDate: return expiryDate;
    case ProductField::ReorderPoint: return reorderPoint;
    case ProductField::OpenQty: return openQty;
    case ProductField::UnitCost: return unitCost;
    case ProductField::UnitPrice: return unitPrice;
    case ProductField::TaxRate: return taxRate;
    }
    return QString();
}

void ProductFormValues::setText(ProductField field, const QString &text)
{
    switch (field) {
    case ProductField::Category: category = text; break;
    case ProductField::Barcode: barcode = text; break;
    case ProductField::Name: name = text; break;
    case ProductField::ExpiryDate: expiryDate = text; break;
    case ProductField::ReorderPoint: reorderPoint = text; break;
    case ProductField::OpenQty: openQty = text; break;
    case ProductField::UnitCost: unitCost = text; break;
    case ProductField::UnitPrice: unitPrice = text; break;
    case ProductField::TaxRate: taxRate = text; break;
    }
}

namespace ProductForm {

QList<ProductField> allFields()
{
    return {ProductField::Category,     ProductField::Barcode,  ProductField::Name,
            ProductField::ExpiryDate,   ProductField::ReorderPoint, ProductField::OpenQty,
            ProductField::UnitCost,     ProductField::UnitPrice, ProductField::TaxRate};
}

LocalText label(ProductField field)
{
    switch (field) {
    case ProductField::Category:
        return {QStringLiteral("Category name"), QStringLiteral("اسم التصنيف")};
    case ProductField::Barcode:
        return {QStringLiteral("Product code or barcode"), QStringLiteral("رمز المنتج أو الباركود")};
    case ProductField::Name:
        return {QStringLiteral("Product name and description"), QStringLiteral("اسم المنتج ووصفه")};
    case ProductField::ExpiryDate:
        return {QStringLiteral("Expiry date"), QStringLiteral("تاريخ الانتهاء")};
    case ProductField::ReorderPoint:
        return {QStringLiteral("Reorder point"), QStringLiteral("إعادة ترتيب الكمية")};
    case ProductField::OpenQty:
        return {QStringLiteral("Open Qty"), QStringLiteral("كمية مفتوحة")};
    case ProductField::UnitCost:
        return {QStringLiteral("Unit cost"), QStringLiteral("تكلفة الوحدة")};
    case ProductField::UnitPrice:
        return {QStringLiteral("Unit price"), QStringLiteral("سعر الوحدة")};
    case ProductField::TaxRate:
        return {QStringLiteral("Tax rate"), QStringLiteral("معدل الضريبة")};
    }
    return {};
}

LocalText check(ProductField field, const QString &text)
{
    switch (field) {
    case ProductField::Barcode:
        // Counts characters of any kind, although the message speaks of digits.
        if (text.isEmpty())
            return {QStringLiteral("Enter a valid product code"), QStringLiteral("أدخل رمز منتج صالح")};
        if (text.size() < barcodeMinLength)
            return {QStringLiteral("Please enter at least 4 digits"),
                    QStringLiteral("الرجاء إدخال 4 أرقام على الأقل")};
        return {};
    case ProductField::Name:
        if (text.size() < nameMinLength)
            return {QStringLiteral("Please enter item name and description"),
                    QStringLiteral("الرجاء إدخال اسم العنصر والوصف")};
        return {};
    case ProductField::OpenQty:
    case ProductField::UnitCost:
    case ProductField::UnitPrice:
    case ProductField::TaxRate: {
        // These fields name themselves in their message.
        const std::optional<double> value = readNumber(text);
        if (!value || *value < 0)
            return label(field);
        return {};
    }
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
    default:
        return text;
    }
    const std::optional<double> value = readNumber(text);
    if (!value)
        return text;
    return fixedText(*value, decimals);
}

QString normaliseName(const QString &name)
{
    QString stored = name.toUpper();
    stored.replace(QLatin1Char('.'), QLatin1Char(','));
    return stored;
}

ProductsModel makeRecord(const ProductFormValues &values, const QString &imageName)
{
    ProductsModel record;
    record.barcode = values.barcode;
    record.item = normaliseName(values.name);
    record.category = values.category;
    record.image = imageName;
    record.itemQty = readNumber(values.openQty).value_or(0.0);
    record.pickedQty = 0.0;
    record.reorderPoint = readNumber(values.reorderPoint).value_or(0.0);
    record.expiryDate = values.expiryDate;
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
    values.reorderPoint = fixedText(record.reorderPoint, 3);
    values.openQty = fixedText(record.itemQty, 3);
    values.unitCost = fixedText(record.cost, 2);
    values.unitPrice = fixedText(record.price, 2);
    values.taxRate = fixedText(record.taxRate, 2);
    return values;
}

} // namespace ProductForm
