#pragma once

#include "core/models/json_support.h"
#include "core/models/list_check.h"
#include "core/models/stored_line.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the sales basket. Only ever written: stored basket lines are
// read back as SalesModel (from "sales") or ReceiptPrintModel ("last_print").
class CartListModel : public WrittenLine<CartListModel> {
public:
    QString customerName;
    QString contact;
    QString customerAddress;
    QString customerTaxNo;
    QString billerName;
    QString salesId;
    QString invoiceNo;
    qint64 salesTokenNumber = 0;
    QString shiftId;
    QString paymentMethod;
    double billAmount = 0.0;
    QString barcode;
    QString category;
    QString item;
    QString image;
    double itemQty = 0.0;
    double onHandQty = 0.0;
    double cost = 0.0;
    double price = 0.0;
    double discountRate = 0.0;
    double profit = 0.0;
    double taxRate = 0.0;
    QString salesDate;
    // The text "true" or "false", not a flag: that is how it is stored.
    QString taxInclusive = QStringLiteral("false");
    bool thirdPartyInvoice = false;

    // Every member, in the order toJson() writes them.
    static std::span<const ListCheck::Field<CartListModel>> fields();

    bool operator==(const CartListModel &) const = default;
};

// One sold line as kept in the history, keys "sales" and "sales_return".
// Reads both the basket layout (its "on_hand_qty" ignored) and its own.
class SalesModel : public HistoryLine<SalesModel, CartListModel> {
public:
    QString customerName;
    QString contact;
    QString customerAddress;
    QString customerTaxNo;
    QString salesId;
    QString billerName = QStringLiteral("N/A");
    QString invoiceNo;
    qint64 salesTokenNumber = 0;
    QString shiftId;
    QString paymentMethod = QStringLiteral("CASH");
    QString barcode;
    QString category;
    QString item;
    QString image;
    double itemQty = 0.0;
    QString salesDate;
    // "" for a sold line; the time of the return for a returned one.
    QString salesReturnDate;
    double price = 0.0;
    double discountRate = 0.0;
    double cost = 0.0;
    double profit = 0.0;
    double taxRate = 0.0;
    double billAmount = 0.0;
    QString taxInclusive = QStringLiteral("false");
    bool thirdPartyInvoice = false;

    // Every member, in the order toJson() writes them: the one list of what
    // is read and written.
    static std::span<const ListCheck::Field<SalesModel>> fields();

    bool operator==(const SalesModel &) const = default;
};
// Texts and numbers only: a long list grows and sorts by moving bytes.
Q_DECLARE_TYPEINFO(SalesModel, Q_RELOCATABLE_TYPE);

// One line of the last sale as read back from "last_print" for printing.
// Its defaults differ from SalesModel's on purpose: a receipt prints nothing
// where the stored line had nothing.
class ReceiptPrintModel {
public:
    QString customerName;
    QString contact;
    QString customerAddress;
    QString customerTaxNo;
    QString salesId;
    QString billerName;
    QString invoiceNo;
    QString paymentMethod;
    QString barcode;
    QString category;
    QString item;
    QString salesDate;
    QString taxInclusive;
    bool thirdPartyInvoice = false;
    qint64 salesTokenNumber = 0;
    double itemQty = 0.0;
    double cost = 0.0;
    double price = 0.0;
    double discountRate = 0.0;
    double taxRate = 0.0;
    double billAmount = 0.0;

    // The members fromJson() reads, in its order. A stored "on_hand_qty" must
    // be a number; it is not kept.
    static std::span<const ListCheck::Field<ReceiptPrintModel>> fields();
    static Result<ReceiptPrintModel> fromJson(const Json &object);
    static Result<QList<ReceiptPrintModel>> listFromText(const std::optional<QString> &storedText);

    bool operator==(const ReceiptPrintModel &) const = default;
};

// What saving a sale puts under "sales", and the history a reader of it gets.
struct StoredSales {
    QString text;
    QList<SalesModel> sales;
};

// Appends a basket to the stored "sales" text (HistoryLine::appendToStoredText).
Result<StoredSales> appendSaleToStoredText(const std::optional<QString> &storedText,
                                           const QList<CartListModel> &basket);
