#pragma once

#include "core/l10n/local_text.h"
#include "core/models/purchase_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Sending purchase lines back to the supplier, and emptying the purchase
// history or the list of returns.
//
// A return reads and parses "purchase", "purchase_return" and "products"
// first, and then writes all three in ONE store write: after a crash every
// line is in exactly one of the two lists and the stock matches. A list that
// cannot be read refuses the return, so it is never overwritten.
namespace PurchaseReturns {

enum class Failure {
    None,
    NothingSelected,
    // A stored list cannot be read; nothing written.
    Unreadable,
    // A selected line is no longer stored (the history changed since it was
    // loaded); nothing written.
    Changed,
    // The password prompt's entry is not the logged-in admin's.
    WrongPassword,
    // The store refused the write; nothing changed.
    WriteFailed,
};

struct Outcome {
    Failure failure = Failure::None;
    QString detail; // for the debug log

    // After a return: "purchase" as now stored (newest first) and the
    // returned lines as appended.
    QList<PurchaseModel> remaining;
    QList<PurchaseModel> returned;

    bool ok() const { return failure == Failure::None; }
    // The red toast of a failure; empty on success.
    LocalText message() const;
};

// Returns `selected` (the lines as loaded, in the order picked). `stamped`
// holds the same lines with the time each was picked: the first return ever
// stores those, later ones stamp every line with `now`. Each selected line
// takes away one stored line equal to it, and lowers the stored stock of the
// first product with its barcode by its quantity (without a floor; a product
// that is gone is skipped). On success the catalogue in memory moves the same
// way, and AppData's purchase lists take what was stored.
Outcome returnLines(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now);

// Writes "" to "purchase" when `typedPassword` is the logged-in admin's.
Outcome clearPurchases(const QString &typedPassword);
// Writes "" to "purchase_return" the same way; stock stays as returns left it.
Outcome clearPurchaseReturns(const QString &typedPassword);

} // namespace PurchaseReturns
