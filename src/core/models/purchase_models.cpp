#include "core/models/purchase_models.h"

#include "core/models/json_lists.h"
#include "core/models/record_fields.h"

std::span<const ListCheck::Field<PurchaseCartListModel>> PurchaseCartListModel::fields()
{
    using ListCheck::field;
    using M = PurchaseCartListModel;
    static const ListCheck::Field<PurchaseCartListModel> table[] = {
        field("purchase_id", &M::purchaseId),
        field("invoice_no", &M::invoiceNo),
        field("supplier_name", &M::supplierName),
        field("vat_number", &M::vatNumber),
        field("payment_method", &M::paymentMethod),
        field("bill_amount", &M::billAmount),
        field("barcode", &M::barcode),
        field("item", &M::item),
        field("item_qty", &M::itemQty),
        field("on_hand_qty", &M::onHandQty),
        field("cost", &M::cost),
        field("price", &M::price),
        field("tax_rate", &M::taxRate),
        field("purchase_date", &M::purchaseDate),
        field("image", &M::image),
    };
    return table;
}

Json PurchaseCartListModel::toJson() const
{
    return RecordFields::write(*this);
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
    return RecordFields::read<PurchaseModel>(object);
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
    return RecordFields::write(*this);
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
    return RecordFields::copied<PurchaseModel>(line);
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
