#include "core/purchase/purchase_returns.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_history.h"
#include "core/shared_preferences/store_keys.h"

namespace PurchaseReturns {

Outcome storeReturn(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now,
                    const LineReturns::ShownHistory<PurchaseModel> &shown)
{
    LineReturns::Setup<PurchaseModel> setup{
        "_returnPurchase",
        StoreKeys::purchase,
        StoreKeys::purchaseReturn,
        -1.0,
        &PurchaseModel::purchaseReturnDate,
        {"PurchaseReturns",
         QT_TRANSLATE_NOOP("PurchaseReturns", "NOT RETURNED: THE PURCHASES HAVE CHANGED, PLEASE TRY AGAIN")},
        &PurchaseHistory::isNewer,
    };
    return LineReturns::returnLines(setup, selected, stamped, now, shown);
}

void showReturned(const Outcome &outcome)
{
    if (!outcome.ok())
        return;
    LineReturns::moveShownStock(outcome.stockMoves);
    AppData &app = appData();
    // Cut from the report's lines, the report takes them out of its own.
    if (!outcome.cutFromShown)
        app.lists.purchases = outcome.remaining;
    app.lists.selectedPurchases.clear();
    app.lists.purchaseReturns = outcome.allReturns;
    app.lists.notifyChanged();
}

Outcome returnLines(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now)
{
    Outcome outcome = storeReturn(selected, stamped, now);
    showReturned(outcome);
    return outcome;
}

Outcome clearPurchases(const QString &typedPassword)
{
    Outcome outcome = LineReturns::checkClearPassword(typedPassword);
    if (outcome.ok())
        outcome = storePurchasesCleared();
    showPurchasesCleared(outcome);
    return outcome;
}

Outcome clearPurchaseReturns(const QString &typedPassword)
{
    Outcome outcome = LineReturns::checkClearPassword(typedPassword);
    if (outcome.ok())
        outcome = storePurchaseReturnsCleared();
    showPurchaseReturnsCleared(outcome);
    return outcome;
}

Outcome storePurchasesCleared()
{
    return LineReturns::storeCleared("_clearPurchase", StoreKeys::purchase);
}

void showPurchasesCleared(const Outcome &outcome)
{
    AppData &app = appData();
    LineReturns::showCleared(outcome, app.lists.purchases, app.lists.filteredPurchases, app.lists.selectedPurchases);
}

Outcome storePurchaseReturnsCleared()
{
    return LineReturns::storeCleared("_clearPurchaseReturn", StoreKeys::purchaseReturn);
}

void showPurchaseReturnsCleared(const Outcome &outcome)
{
    AppData &app = appData();
    LineReturns::showCleared(outcome, app.lists.purchaseReturns, app.lists.filteredPurchaseReturns);
}

} // namespace PurchaseReturns
