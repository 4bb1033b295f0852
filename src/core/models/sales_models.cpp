/*
 * Gives the sales basket line, the sales history line and the printed receipt line their field
 * tables, and saves a basket by appending it to the stored sales history. Basket and history lines
 * get their reading and writing from the WrittenLine and HistoryLine templates instantiated here.
 * The receipt line only reads, through RecordFields::read, either one line or a whole stored list.
 * appendSaleToStoredText() hands a basket to SalesModel::appendToStoredText and repackages what it
 * returns.
 */
#include "core/models/sales_models.h"

#include "core/models/stored_line_codec.h"

// Instantiated here, where stored_line_codec.h supplies the template bodies, so the member bodies
// for these three types are compiled in this file.
template class WrittenLine<CartListModel>;
template class WrittenLine<SalesModel>;
template class HistoryLine<SalesModel, CartListModel>;

std::span<const ListCheck::Field<CartListModel>> CartListModel::fields()
{
    using ListCheck::field;
    using M = CartListModel;
    // The stored layout of a basket line. Its names are what the SalesModel and ReceiptPrintModel
    // tables match against when such a line is read back, so renaming an entry here stops that
    // member from being picked up.
    static const ListCheck::Field<CartListModel> table[] = {
        field("customer_name", &M::customerName),
        field("contact", &M::contact),
        field("customer_address", &M::customerAddress),
        field("customer_tax_no", &M::customerTaxNo),
        field("biller_name", &M::billerName),
        field("sales_id", &M::salesId),
        field("invoice_no", &M::invoiceNo),
        field("sales_token_number", &M::salesTokenNumber),
        field("shift_id", &M::shiftId),
        field("payment_method", &M::paymentMethod),
        field("bill_amount", &M::billAmount),
        field("barcode", &M::barcode),
        field("category", &M::category),
        field("item", &M::item),
        field("image", &M::image),
        field("item_qty", &M::itemQty),
        field("on_hand_qty", &M::onHandQty),
        field("cost", &M::cost),
        field("price", &M::price),
        field("discount_rate", &M::discountRate),
        field("profit", &M::profit),
        field("tax_rate", &M::taxRate),
        field("sales_date", &M::salesDate),
        field("tax_inclusive", &M::taxInclusive),
        field("third_party_invoice", &M::thirdPartyInvoice),
    };
    return table;
}

std::span<const ListCheck::Field<SalesModel>> SalesModel::fields()
{
    using ListCheck::field;
    using M = SalesModel;
    // Same names as the basket table, except that on_hand_qty is absent and sales_return_date is
    // added. sales_id and biller_name, and the run from price to profit, sit in another order, and
    // that order is the one a written history line has.
    static const ListCheck::Field<SalesModel> table[] = {
        field("customer_name", &M::customerName),
        field("contact", &M::contact),
        field("customer_address", &M::customerAddress),
        field("customer_tax_no", &M::customerTaxNo),
        field("sales_id", &M::salesId),
        field("biller_name", &M::billerName),
        field("invoice_no", &M::invoiceNo),
        field("sales_token_number", &M::salesTokenNumber),
        field("shift_id", &M::shiftId),
        field("payment_method", &M::paymentMethod),
        field("barcode", &M::barcode),
        field("category", &M::category),
        field("item", &M::item),
        field("image", &M::image),
        field("item_qty", &M::itemQty),
        field("sales_date", &M::salesDate),
        field("sales_return_date", &M::salesReturnDate),
        field("price", &M::price),
        field("discount_rate", &M::discountRate),
        field("cost", &M::cost),
        field("profit", &M::profit),
        field("tax_rate", &M::taxRate),
        field("bill_amount", &M::billAmount),
        field("tax_inclusive", &M::taxInclusive),
        field("third_party_invoice", &M::thirdPartyInvoice),
    };
    return table;
}

std::span<const ListCheck::Field<ReceiptPrintModel>> ReceiptPrintModel::fields()
{
    using ListCheck::field;
    using M = ReceiptPrintModel;
    // The on_hand_qty entry has no member. Finding no member pointer, RecordFields::read reads it
    // into a throwaway local, so a non-numeric value still fails the line while the number itself
    // is dropped. sharedMembers() skips such Checked entries.
    static const ListCheck::Field<ReceiptPrintModel> table[] = {
        field("customer_name", &M::customerName),
        field("contact", &M::contact),
        field("customer_address", &M::customerAddress),
        field("customer_tax_no", &M::customerTaxNo),
        field("sales_id", &M::salesId),
        field("biller_name", &M::billerName),
        field("invoice_no", &M::invoiceNo),
        field("payment_method", &M::paymentMethod),
        field("barcode", &M::barcode),
        field("category", &M::category),
        field("item", &M::item),
        field("sales_date", &M::salesDate),
        field("tax_inclusive", &M::taxInclusive),
        field("third_party_invoice", &M::thirdPartyInvoice),
        field("sales_token_number", &M::salesTokenNumber),
        field("item_qty", &M::itemQty),
        ListCheck::checked<M>("on_hand_qty", ListCheck::Kind::Real),
        field("cost", &M::cost),
        field("price", &M::price),
        field("discount_rate", &M::discountRate),
        field("tax_rate", &M::taxRate),
        field("bill_amount", &M::billAmount),
    };
    return table;
}

Result<ReceiptPrintModel> ReceiptPrintModel::fromJson(const Json &object)
{
    return RecordFields::read<ReceiptPrintModel>(object);
}

Result<QList<ReceiptPrintModel>> ReceiptPrintModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<ReceiptPrintModel>(storedText);
}

Result<StoredSales> appendSaleToStoredText(const std::optional<QString> &storedText, const QList<CartListModel> &basket)
{
    Result<SalesModel::Appended> appended = SalesModel::appendToStoredText(storedText, basket, "sales");
    // A failed append passes its error on unchanged. On success the text and the sales lines are
    // moved into StoredSales rather than copied.
    if (!appended)
        return Result<StoredSales>::failure(appended.error());
    return StoredSales{std::move(appended->text), std::move(appended->lines)};
}
