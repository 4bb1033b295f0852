#pragma once

#include "core/models/purchase_models.h"
#include "core/returns/line_returns.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Sending purchase lines back to the supplier, and emptying the purchase
// history or the list of returns. The return is LineReturns' one store write
// of "purchase", "purchase_return" and "products".
namespace PurchaseReturns {

using Failure = LineReturns::Failure;
using Outcome = LineReturns::LinesOutcome<PurchaseModel>;

// Returns `selected` (the lines as loaded, in the order picked). `stamped`
// holds the same lines with the time each was picked: the first return ever
// stores those, later ones stamp every line with `now`. Each selected line
// takes away one stored line equal to it, and lowers the stored stock of the
// first product with its barcode by its quantity (without a floor; a product
// that is gone is skipped). On success the catalogue in memory moves the same
// way, and AppData's purchase lists take what was stored.
Outcome returnLines(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now);

// returnLines in its two halves: the store's part, which touches nothing but
// the store and may run off the UI thread (StoreJob), and what follows it on
// the UI thread, the catalogue and AppData's lists (nothing after a failure).
// With `shown`, the list's lines read from the history as stored, the
// lines are cut out without decoding the history (LineReturns::returnLines).
Outcome storeReturn(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now,
                    const LineReturns::ShownHistory<PurchaseModel> &shown = {});
void showReturned(const Outcome &outcome);

// Writes "" to "purchase" when `typedPassword` is the logged-in admin's.
Outcome clearPurchases(const QString &typedPassword);
// Writes "" to "purchase_return" the same way; stock stays as returns left it.
Outcome clearPurchaseReturns(const QString &typedPassword);

// The clearings in their halves, as the return: once the password passed
// LineReturns::checkClearPassword, the store's part, which may run off the UI
// thread (StoreJob), then AppData's lists on the UI thread (nothing after a
// failure).
Outcome storePurchasesCleared();
void showPurchasesCleared(const Outcome &outcome);
Outcome storePurchaseReturnsCleared();
void showPurchaseReturnsCleared(const Outcome &outcome);

} // namespace PurchaseReturns
