/*
 * Supplies the purchase side's settings and hooks to LineReturns: a setup built once on first use,
 * and three callbacks that copy an outcome into the shared app data lists for the purchases, their
 * filtered and selected copies, and the returns.
 */
#include "core/purchase/purchase_returns.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_history.h"
#include "core/shared_preferences/store_keys.h"

const LineReturns::Setup<PurchaseModel> &PurchaseReturnTraits::setup()
{
    // A function-local static, built on the first call and returned by reference for the rest of
    // the run.
    static const LineReturns::Setup<PurchaseModel> setup{
        "_returnPurchase",
        StoreKeys::purchase,
        StoreKeys::purchaseReturn,
        -1.0,
        &PurchaseModel::purchaseReturnDate,
        {"PurchaseReturns",
         QT_TRANSLATE_NOOP("PurchaseReturns", "NOT RETURNED: THE PURCHASES HAVE CHANGED, PLEASE TRY AGAIN")},
        &PurchaseHistory::isNewer,
    };
    return setup;
}

void PurchaseReturnTraits::keepReturned(const LineReturns::LinesOutcome<PurchaseModel> &outcome)
{
    AppData &app = appData();
    // Cut from the report's lines, the report takes them out of its own.
    if (!outcome.cutFromShown)
        app.lists.purchases = outcome.remaining;
    // The picked purchases are cleared in either case.
    app.lists.selectedPurchases.clear();
    app.lists.purchaseReturns = outcome.allReturns;
}

void PurchaseReturnTraits::historyCleared(const LineReturns::Outcome &outcome)
{
    AppData &app = appData();
    LineReturns::showCleared(outcome, app.lists.purchases, app.lists.filteredPurchases, app.lists.selectedPurchases);
}

void PurchaseReturnTraits::returnsCleared(const LineReturns::Outcome &outcome)
{
    LineReturns::showCleared(outcome, appData().lists.purchaseReturns, appData().lists.filteredPurchaseReturns);
}
