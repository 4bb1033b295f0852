#include "core/sales_records/sales_returns.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_keys.h"

namespace SalesReturns {

Outcome storeReturn(const QList<SalesModel> &selected, const QList<SalesModel> &stamped, const QDateTime &now,
                    const LineReturns::ShownHistory<SalesModel> &shown)
{
    const LineReturns::Setup<SalesModel> setup{
        "_returnSales",
        StoreKeys::sales,
        StoreKeys::salesReturn,
        +1.0,
        &SalesModel::salesReturnDate,
        {"SalesReturns", QT_TRANSLATE_NOOP("SalesReturns", "NOT RETURNED: THE SALES HAVE CHANGED, PLEASE TRY AGAIN")},
        {},
    };
    return LineReturns::returnLines(setup, selected, stamped, now, shown);
}

void showReturned(const Outcome &outcome)
{
    if (!outcome.ok())
        return;
    LineReturns::moveShownStock(outcome.stockMoves);
    AppData &app = appData();
    app.lists.selectedSales.clear();
    app.lists.salesReturns = outcome.allReturns;
    app.lists.notifyChanged();
}

Outcome returnLines(const QList<SalesModel> &selected, const QList<SalesModel> &stamped, const QDateTime &now)
{
    Outcome outcome = storeReturn(selected, stamped, now);
    showReturned(outcome);
    return outcome;
}

Outcome clearSales(const QString &typedPassword)
{
    Outcome outcome = LineReturns::checkClearPassword(typedPassword);
    if (outcome.ok())
        outcome = storeSalesCleared();
    showSalesCleared(outcome);
    return outcome;
}

Outcome clearSalesReturns(const QString &typedPassword)
{
    Outcome outcome = LineReturns::checkClearPassword(typedPassword);
    if (outcome.ok())
        outcome = storeSalesReturnsCleared();
    showSalesReturnsCleared(outcome);
    return outcome;
}

Outcome storeSalesCleared()
{
    return LineReturns::storeCleared("_clearSales", StoreKeys::sales);
}

void showSalesCleared(const Outcome &outcome)
{
    AppData &app = appData();
    LineReturns::showCleared(outcome, app.lists.sales, app.lists.filteredSales);
}

Outcome storeSalesReturnsCleared()
{
    return LineReturns::storeCleared("_clearSalesReturn", StoreKeys::salesReturn);
}

void showSalesReturnsCleared(const Outcome &outcome)
{
    AppData &app = appData();
    LineReturns::showCleared(outcome, app.lists.salesReturns, app.lists.filteredSalesReturns);
}

} // namespace SalesReturns
