#pragma once

#include "core/models/json_support.h"
#include "core/models/stored_line.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the purchase basket. Only ever written: stored lines are read
// back as PurchaseModel.
class PurchaseCartListModel : public WrittenLine<PurchaseCartListModel> {
public:
    QString purchaseId;
    QString invoiceNo;
    QString supplierName;
    QString vatNumber;
    QString paymentMethod;
    double billAmount = 0.0;
    QString barcode;
    QString item;
    double itemQty = 0.0;
    double onHandQty = 0.0;
    double cost = 0.0;
    double price = 0.0;
    double taxRate = 0.0;
    QString purchaseDate;
    QString image;

    // Every member, in the order toJson() writes them.
    static std::span<const ListCheck::Field<PurchaseCartListModel>> fields();

    bool operator==(const PurchaseCartListModel &) const = default;
};

// One purchase line as kept in the history, keys "purchase" and
// "purchase_return". Reads the basket layout too, ignoring its "on_hand_qty"
// and "image".
class PurchaseModel : public HistoryLine<PurchaseModel, PurchaseCartListModel> {
public:
    QString purchaseId;
    QString invoiceNo;
    QString supplierName;
    QString vatNumber;
    QString paymentMethod;
    QString barcode;
    QString item;
    double itemQty = 0.0;
    QString purchaseDate;
    // "" for a bought line; the time of the return for a returned one.
    QString purchaseReturnDate;
    double price = 0.0;
    double cost = 0.0;
    double taxRate = 0.0;
    double billAmount = 0.0;

    // Every member, in the order toJson() writes them: the one list of what
    // is read and written. A basket line's stock and picture are not copied
    // into it.
    static std::span<const ListCheck::Field<PurchaseModel>> fields();

    bool operator==(const PurchaseModel &) const = default;
};
// Texts and numbers only: a long list grows and sorts by moving bytes.
Q_DECLARE_TYPEINFO(PurchaseModel, Q_RELOCATABLE_TYPE);

// What saving a purchase puts under "purchase", and the history a reader of it gets.
struct StoredPurchases {
    QString text;
    QList<PurchaseModel> purchases;
};

// Appends a purchase basket to the stored "purchase" text
// (HistoryLine::appendToStoredText).
Result<StoredPurchases> appendPurchaseToStoredText(const std::optional<QString> &storedText,
                                                   const QList<PurchaseCartListModel> &basket);
