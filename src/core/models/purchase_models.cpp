/*
 * Gives the purchase basket line and the purchase history line their field tables, and saves a
 * basket by appending it to the stored purchase history. Reading and writing for both types come
 * from the WrittenLine and HistoryLine templates instantiated here. appendPurchaseToStoredText()
 * turns a basket into the new stored text and its history lines.
 */
#include "core/models/purchase_models.h"

#include "core/models/stored_line_codec.h"

// Instantiated here, where stored_line_codec.h supplies the template bodies, so the member bodies
// for these types are compiled in this file.
template class WrittenLine<PurchaseCartListModel>;
template class WrittenLine<PurchaseModel>;
template class HistoryLine<PurchaseModel, PurchaseCartListModel>;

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

std::span<const ListCheck::Field<PurchaseModel>> PurchaseModel::fields()
{
    using ListCheck::field;
    using M = PurchaseModel;
    // Matched to the basket table by name and kind, not by position. bill_amount, price and cost
    // sit in another place here, so a written history line has its own member order.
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

Result<StoredPurchases> appendPurchaseToStoredText(const std::optional<QString> &storedText,
                                                   const QList<PurchaseCartListModel> &basket)
{
    Result<PurchaseModel::Appended> appended = PurchaseModel::appendToStoredText(storedText, basket, "purchases");
    // A failed append passes its error on unchanged and yields no text. On success the text and
    // lines are moved out rather than copied.
    if (!appended)
        return Result<StoredPurchases>::failure(appended.error());
    return StoredPurchases{std::move(appended->text), std::move(appended->lines)};
}
