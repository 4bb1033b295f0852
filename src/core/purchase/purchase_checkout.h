#pragma once

#include "core/catalogue/stock_deltas.h"
#include "core/l10n/local_text.h"
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_basket.h"
#include "core/sales/checkout_math.h"

#include <QList>
#include <QString>

#include <optional>

// The checkout of the purchase screen: the ADD PURCHASE precondition, the
// checkout dialog's paid / total / balance arithmetic, and the save.
//
// The save writes "purchase" (the lines appended) and "products" (the stored
// list with each purchased barcode raised by its quantity) in ONE store
// write: the file holds both or neither. The stored stock is worked out from
// the stored list, never from AppData::products, so an open sales basket or a
// catalogue reload cannot change what is stored.
namespace PurchaseCheckout {

// The payment methods, exactly as stored.
inline constexpr const char *cashMethod = "Cash";
inline constexpr const char *accountMethod = "Account";

// The invoice number as the lines carry it: left-padded with "0" to 10
// characters; a text of 10 or more stays as it is ("123" -> "0000000123").
QString paddedInvoiceNo(const QString &invoiceNo);

// ---- ADD PURCHASE and the dialog --------------------------------------------

enum class AddPurchase {
    // Date, Invoice# or supplier missing: red toast "FILL SUPPLIER DETAILS", 1 s.
    FillSupplierDetails,
    // Nothing in the basket: nothing happens, no message.
    EmptyBasket,
    // Open the checkout dialog with checkoutOpened().
    OpenDialog,
};
AddPurchase addPurchasePressed(const PurchaseBasket::Header &header);

// The dialog's fields: paidText, totalText, balance, balanceText and
// balanceIsGreen() are used; the discount members stay unused.
using Fields = CheckoutMath::CheckoutFields;

// ADD PURCHASE opens the dialog: total := W with 2 decimals, paid := total,
// balance 0, no balance line.
Fields checkoutOpened();
// A tap on the paid field: emptied, no balance line.
void paidTapped(Fields &fields);
// A tap on the read-only total field: paid := total, balance 0, no balance line.
void totalTapped(Fields &fields);
// The paid field lost the focus: an empty field becomes "0.00" (the balance
// stays); otherwise paid is rewritten with 2 decimals, balance := paid - total
// and the line reads "Change: x.xx" (green) or "Due: x.xx" (red).
void balanceAmount(Fields &fields);

// ACCOUNT or CASH. An empty paid field sets the balance line to "Please enter
// the amount paid" (in the colour of the current balance) and gives nothing:
// the dialog stays. Otherwise the balance is worked out and the checkout's
// method and bill amount (the total field's number) are given: close the
// dialog and save.
struct Payment {
    QString paymentMethod;
    double billAmount = 0.0;
};
std::optional<Payment> methodPressed(Fields &fields, const QString &paymentMethod);

// ---- the save --------------------------------------------------------------

enum class Failure {
    None,
    EmptyBasket,
    // Date, Invoice# or supplier missing; nothing written.
    MissingSupplierDetails,
    // The store, "purchase" or "products" cannot be read; nothing written.
    StoredDataUnreadable,
    // The store refused the write; nothing changed.
    WriteFailed,
};

struct Outcome {
    Failure failure = Failure::None;
    // What went wrong, for the debug log.
    QString detail;

    // The purchase as stored (valid when ok()).
    QString purchaseId;
    QString invoiceNo;                  // padded
    QList<PurchaseCartListModel> lines; // the stamped basket
    // The stock each bought product now has in the store, once per product,
    // for the catalogue on screen.
    QList<StockDeltas::Delta> storedStock;

    bool ok() const { return failure == Failure::None; }
    // The red toast of a failure; empty for a stored purchase.
    LocalText message() const;
};

// Stamps every basket line with the purchase id (AppData::purchaseId, one id
// for the whole purchase), the supplier chosen now (purchaseSupplierName,
// purchaseSupplierVat), header.date, the padded header.invoiceNo,
// payment.paymentMethod and payment.billAmount, then stores it as described
// above: the first purchase (absent or "" stored) in the basket layout; later
// ones in the history layout, spliced into a stored history in that layout
// where its order puts them (before the first line bought before their date
// when it is kept newest first, otherwise at the end) without reading the
// rest of it, or else by rewriting the whole list.
//
// On success the basket is cleared once (PurchaseBasket::clearAfterPurchase:
// no lines, sums 0, header and supplier emptied, a new purchase id, the bought
// products showing their stored stock) and the screen empties its fields; the
// rest of the catalogue in memory is not read again.
//
// On failure nothing in AppData or the store changes: the basket, its lines
// and the header stay, so the user can try again. A second press after a
// stored purchase finds an empty basket and stores nothing.
Outcome savePurchase(const PurchaseBasket::Header &header, const Payment &payment);

// savePurchase in three steps, so that the write runs off the UI thread
// (StoreJob): what the purchase takes of AppData, the basket stamped, on the
// UI thread (a refusal is kept in it); the store's part, which touches nothing
// else; and, back on the UI thread, AppData following the store (the basket
// cleared after a stored purchase, nothing after a failure).
struct PurchaseDraft {
    Failure refused = Failure::None;
    QString detail;
    QString purchaseId;
    QString invoiceNo;                  // padded
    QList<PurchaseCartListModel> lines; // the stamped basket
};
PurchaseDraft draftPurchase(const PurchaseBasket::Header &header, const Payment &payment);
Outcome storePurchase(const PurchaseDraft &draft);
void showStored(const Outcome &outcome);

} // namespace PurchaseCheckout
