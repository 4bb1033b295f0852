/*
 * Supplies the sales side of LineReturns. The setup names the operation, the stored keys and the
 * message shown when the sales changed meanwhile, and the other steps update appData()'s shared
 * lists after a return or a clearing.
 */
#include "core/sales_records/sales_returns.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_keys.h"

const LineReturns::Setup<SalesModel> &SalesReturnTraits::setup()
{
    // A function-local static: built on the first call and shared by every later one.
    static const LineReturns::Setup<SalesModel> setup{
        "_returnSales",
        StoreKeys::sales,
        StoreKeys::salesReturn,
        +1.0,
        &SalesModel::salesReturnDate,
        {"SalesReturns", QT_TRANSLATE_NOOP("SalesReturns", "NOT RETURNED: THE SALES HAVE CHANGED, PLEASE TRY AGAIN")},
        {},
    };
    return setup;
}

void SalesReturnTraits::keepReturned(const LineReturns::LinesOutcome<SalesModel> &outcome)
{
    // The sold-items list takes its own lines (it handed them to the return).
    AppData &app = appData();
    app.lists.selectedSales.clear();
    // The returned list is replaced by outcome.allReturns rather than appended to, and the sales
    // selection is emptied.
    app.lists.salesReturns = outcome.allReturns;
}

void SalesReturnTraits::historyCleared(const LineReturns::Outcome &outcome)
{
    LineReturns::showCleared(outcome, appData().lists.sales, appData().lists.filteredSales);
}

void SalesReturnTraits::returnsCleared(const LineReturns::Outcome &outcome)
{
    LineReturns::showCleared(outcome, appData().lists.salesReturns, appData().lists.filteredSalesReturns);
}
