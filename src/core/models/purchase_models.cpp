#include "core/models/purchase_models.h"

Json PurchaseCartListModel::toJson() const
{
    Json object = Json::object();
    object["purchase_id"] = toUtf8String(purchaseId);
    object["invoice_no"] = toUtf8String(invoiceNo);
    object["supplier_name"] = toUtf8String(supplierName);
    object["vat_number"] = toUtf8String(vatNumber);
    object["payment_method"] = toUtf8String(paymentMethod);
    object["bill_amount"] = billAmount;
    object["barcode"] = toUtf8String(barcode);
    object["item"] = toUtf8String(item);
    object["item_qty"] = itemQty;
    object["on_hand_qty"] = onHandQty;
    object["cost"] = cost;
    object["price"] = price;
    object["tax_rate"] = taxRate;
    object["purchase_date"] = toUtf8String(purchaseDate);
    object["image"] = toUtf8String(image);
    return object;
}

Json PurchaseCartListModel::encodeToJson(const QList<PurchaseCartListModel> &records)
{
    return encodeList(records);
}

QString PurchaseCartListModel::listToText(const QList<PurchaseCartListModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

Result<PurchaseModel> PurchaseModel::fromJson(const Json &object)
{
    PurchaseModel record;
    JsonRecordReader reader(object);
    reader.text("purchase_id", record.purchaseId)
        .text("invoice_no", record.invoiceNo)
        .text("supplier_name", record.supplierName)
        .text("vat_number", record.vatNumber)
        .text("payment_method", record.paymentMethod)
        .text("barcode", record.barcode)
        .text("item", record.item)
        .real("item_qty", record.itemQty)
        .text("purchase_date", record.purchaseDate)
        .text("purchase_return_date", record.purchaseReturnDate)
        .real("price", record.price)
        .real("cost", record.cost)
        .real("tax_rate", record.taxRate)
        .real("bill_amount", record.billAmount);
    return reader.finish(std::move(record));
}

std::span<const ListCheck::Field<PurchaseModel>> PurchaseModel::fields()
{
    using ListCheck::field;
    using M = PurchaseModel;
    static const ListCheck::Field<PurchaseModel> table[] = {
        field("purchase_id", &M::purchaseId),
        field("invoice_no", &M::invoiceNo),
        field("supplier_name", &M::supplierName),
        field("vat_number", &M::vatNumber),
        field("payment_method", &M::paymentMethod),
        field("barcode", &M::barcode),
        field("item", &M::item),
        field("item_qty", &M::itemQty),
        field("purchase_date", &M::purchaseDate),
        field("purchase_return_date", &M::purchaseReturnDate),
        field("price", &M::price),
        field("cost", &M::cost),
        field("tax_rate", &M::taxRate),
        field("bill_amount", &M::billAmount),
    };
    return table;
}

std::span<const ListCheck::Rule> PurchaseModel::memberRules()
{
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json PurchaseModel::toJson() const
{
    Json object = Json::object();
    object["purchase_id"] = toUtf8String(purchaseId);
    object["invoice_no"] = toUtf8String(invoiceNo);
    object["supplier_name"] = toUtf8String(supplierName);
    object["vat_number"] = toUtf8String(vatNumber);
    object["payment_method"] = toUtf8String(paymentMethod);
    object["barcode"] = toUtf8String(barcode);
    object["item"] = toUtf8String(item);
    object["item_qty"] = itemQty;
    object["purchase_date"] = toUtf8String(purchaseDate);
    object["purchase_return_date"] = toUtf8String(purchaseReturnDate);
    object["price"] = price;
    object["cost"] = cost;
    object["tax_rate"] = taxRate;
    object["bill_amount"] = billAmount;
    return object;
}

Json PurchaseModel::encodeToJson(const QList<PurchaseModel> &records)
{
    return encodeList(records);
}

Result<QList<PurchaseModel>> PurchaseModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<PurchaseModel>(storedText);
}

Result<QList<PurchaseModel>> PurchaseModel::listFromLiteral(const std::optional<QList<QByteArray>> &literal)
{
    return decodeStoredLiteral<PurchaseModel>(literal);
}

QString PurchaseModel::listToText(const QList<PurchaseModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

PurchaseModel PurchaseModel::fromCartLine(const PurchaseCartListModel &line)
{
    PurchaseModel record;
    record.purchaseId = line.purchaseId;
    record.invoiceNo = line.invoiceNo;
    record.supplierName = line.supplierName;
    record.vatNumber = line.vatNumber;
    record.paymentMethod = line.paymentMethod;
    record.barcode = line.barcode;
    record.item = line.item;
    record.itemQty = line.itemQty;
    record.purchaseDate = line.purchaseDate;
    record.purchaseReturnDate = QString();
    record.price = line.price;
    record.cost = line.cost;
    record.taxRate = line.taxRate;
    record.billAmount = line.billAmount;
    return record;
}

Result<StoredPurchases> appendPurchaseToStoredText(const std::optional<QString> &storedText,
                                                   const QList<PurchaseCartListModel> &basket)
{
    StoredPurchases stored;
    if (!storedText || storedText->isEmpty()) {
        stored.text = PurchaseCartListModel::listToText(basket);
        stored.purchases.reserve(basket.size());
        for (const PurchaseCartListModel &line : basket)
            stored.purchases.append(PurchaseModel::fromCartLine(line));
        return stored;
    }

    Result<QList<PurchaseModel>> history = PurchaseModel::listFromText(storedText);
    if (!history)
        return Result<StoredPurchases>::failure(
            QStringLiteral("the stored purchases cannot be read: %1").arg(history.error()));
    stored.purchases = std::move(history).value();
    stored.purchases.reserve(stored.purchases.size() + basket.size());
    for (const PurchaseCartListModel &line : basket)
        stored.purchases.append(PurchaseModel::fromCartLine(line));
    stored.text = PurchaseModel::listToText(stored.purchases);
    return stored;
}
