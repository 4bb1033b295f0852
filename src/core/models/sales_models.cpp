#include "core/models/sales_models.h"

Json CartListModel::toJson() const
{
    Json object = Json::object();
    object["customer_name"] = toUtf8String(customerName);
    object["contact"] = toUtf8String(contact);
    object["customer_address"] = toUtf8String(customerAddress);
    object["customer_tax_no"] = toUtf8String(customerTaxNo);
    object["biller_name"] = toUtf8String(billerName);
    object["sales_id"] = toUtf8String(salesId);
    object["invoice_no"] = toUtf8String(invoiceNo);
    object["sales_token_number"] = std::int64_t(salesTokenNumber);
    object["shift_id"] = toUtf8String(shiftId);
    object["payment_method"] = toUtf8String(paymentMethod);
    object["bill_amount"] = billAmount;
    object["barcode"] = toUtf8String(barcode);
    object["category"] = toUtf8String(category);
    object["item"] = toUtf8String(item);
    object["image"] = toUtf8String(image);
    object["item_qty"] = itemQty;
    object["on_hand_qty"] = onHandQty;
    object["cost"] = cost;
    object["price"] = price;
    object["discount_rate"] = discountRate;
    object["profit"] = profit;
    object["tax_rate"] = taxRate;
    object["sales_date"] = toUtf8String(salesDate);
    object["tax_inclusive"] = toUtf8String(taxInclusive);
    object["third_party_invoice"] = thirdPartyInvoice;
    return object;
}

Json CartListModel::encodeToJson(const QList<CartListModel> &records)
{
    return encodeList(records);
}

QString CartListModel::listToText(const QList<CartListModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

Result<SalesModel> SalesModel::fromJson(const Json &object)
{
    SalesModel record;
    JsonRecordReader reader(object);
    reader.text("customer_name", record.customerName)
        .text("contact", record.contact)
        .text("customer_address", record.customerAddress)
        .text("customer_tax_no", record.customerTaxNo)
        .text("sales_id", record.salesId)
        .text("biller_name", record.billerName)
        .text("invoice_no", record.invoiceNo)
        .whole("sales_token_number", record.salesTokenNumber)
        .text("shift_id", record.shiftId)
        .text("payment_method", record.paymentMethod)
        .text("barcode", record.barcode)
        .text("category", record.category)
        .text("item", record.item)
        .text("image", record.image)
        .real("item_qty", record.itemQty)
        .text("sales_date", record.salesDate)
        .text("sales_return_date", record.salesReturnDate)
        .real("price", record.price)
        .real("discount_rate", record.discountRate)
        .real("cost", record.cost)
        .real("profit", record.profit)
        .real("tax_rate", record.taxRate)
        .real("bill_amount", record.billAmount)
        .text("tax_inclusive", record.taxInclusive)
        .flag("third_party_invoice", record.thirdPartyInvoice);
    return reader.finish(std::move(record));
}

std::span<const ListCheck::Field<SalesModel>> SalesModel::fields()
{
    using ListCheck::field;
    using M = SalesModel;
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

std::span<const ListCheck::Rule> SalesModel::memberRules()
{
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json SalesModel::toJson() const
{
    Json object = Json::object();
    object["customer_name"] = toUtf8String(customerName);
    object["contact"] = toUtf8String(contact);
    object["customer_address"] = toUtf8String(customerAddress);
    object["customer_tax_no"] = toUtf8String(customerTaxNo);
    object["sales_id"] = toUtf8String(salesId);
    object["biller_name"] = toUtf8String(billerName);
    object["invoice_no"] = toUtf8String(invoiceNo);
    object["sales_token_number"] = std::int64_t(salesTokenNumber);
    object["shift_id"] = toUtf8String(shiftId);
    object["payment_method"] = toUtf8String(paymentMethod);
    object["barcode"] = toUtf8String(barcode);
    object["category"] = toUtf8String(category);
    object["item"] = toUtf8String(item);
    object["image"] = toUtf8String(image);
    object["item_qty"] = itemQty;
    object["sales_date"] = toUtf8String(salesDate);
    object["sales_return_date"] = toUtf8String(salesReturnDate);
    object["price"] = price;
    object["discount_rate"] = discountRate;
    object["cost"] = cost;
    object["profit"] = profit;
    object["tax_rate"] = taxRate;
    object["bill_amount"] = billAmount;
    object["tax_inclusive"] = toUtf8String(taxInclusive);
    object["third_party_invoice"] = thirdPartyInvoice;
    return object;
}

Json SalesModel::encodeToJson(const QList<SalesModel> &records)
{
    return encodeList(records);
}

Result<QList<SalesModel>> SalesModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<SalesModel>(storedText);
}

Result<QList<SalesModel>> SalesModel::listFromLiteral(const std::optional<QList<QByteArray>> &literal)
{
    return decodeStoredLiteral<SalesModel>(literal);
}

QString SalesModel::listToText(const QList<SalesModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

SalesModel SalesModel::fromCartLine(const CartListModel &line)
{
    SalesModel record;
    record.customerName = line.customerName;
    record.contact = line.contact;
    record.customerAddress = line.customerAddress;
    record.customerTaxNo = line.customerTaxNo;
    record.salesId = line.salesId;
    record.billerName = line.billerName;
    record.invoiceNo = line.invoiceNo;
    record.salesTokenNumber = line.salesTokenNumber;
    record.shiftId = line.shiftId;
    record.paymentMethod = line.paymentMethod;
    record.barcode = line.barcode;
    record.category = line.category;
    record.item = line.item;
    record.image = line.image;
    record.itemQty = line.itemQty;
    record.salesDate = line.salesDate;
    record.salesReturnDate = QString();
    record.price = line.price;
    record.discountRate = line.discountRate;
    record.cost = line.cost;
    record.profit = line.profit;
    record.taxRate = line.taxRate;
    record.billAmount = line.billAmount;
    record.taxInclusive = line.taxInclusive;
    record.thirdPartyInvoice = line.thirdPartyInvoice;
    return record;
}

Result<ReceiptPrintModel> ReceiptPrintModel::fromJson(const Json &object)
{
    ReceiptPrintModel record;
    JsonRecordReader reader(object);
    reader.text("customer_name", record.customerName)
        .text("contact", record.contact)
        .text("customer_address", record.customerAddress)
        .text("customer_tax_no", record.customerTaxNo)
        .text("sales_id", record.salesId)
        .text("biller_name", record.billerName)
        .text("invoice_no", record.invoiceNo)
        .text("payment_method", record.paymentMethod)
        .text("barcode", record.barcode)
        .text("category", record.category)
        .text("item", record.item)
        .text("sales_date", record.salesDate)
        .text("tax_inclusive", record.taxInclusive)
        .flag("third_party_invoice", record.thirdPartyInvoice)
        .whole("sales_token_number", record.salesTokenNumber)
        .real("item_qty", record.itemQty)
        .checkReal("on_hand_qty")
        .real("cost", record.cost)
        .real("price", record.price)
        .real("discount_rate", record.discountRate)
        .real("tax_rate", record.taxRate)
        .real("bill_amount", record.billAmount);
    return reader.finish(std::move(record));
}

Result<QList<ReceiptPrintModel>> ReceiptPrintModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<ReceiptPrintModel>(storedText);
}

Result<StoredSales> appendSaleToStoredText(const std::optional<QString> &storedText, const QList<CartListModel> &basket)
{
    StoredSales stored;
    if (!storedText || storedText->isEmpty()) {
        // The first sale keeps the basket's own layout; its history lines are
        // what any reader of that text gets back.
        stored.text = CartListModel::listToText(basket);
        stored.sales.reserve(basket.size());
        for (const CartListModel &line : basket)
            stored.sales.append(SalesModel::fromCartLine(line));
        return stored;
    }

    Result<QList<SalesModel>> history = SalesModel::listFromText(storedText);
    if (!history)
        return Result<StoredSales>::failure(QStringLiteral("the stored sales cannot be read: %1").arg(history.error()));
    stored.sales = std::move(history).value();
    stored.sales.reserve(stored.sales.size() + basket.size());
    for (const CartListModel &line : basket)
        stored.sales.append(SalesModel::fromCartLine(line));
    stored.text = SalesModel::listToText(stored.sales);
    return stored;
}
