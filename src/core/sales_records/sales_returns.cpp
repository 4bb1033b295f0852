#include "core/sales_records/sales_returns.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_keys.h"

namespace SalesReturns {

Outcome returnLines(const QList<SalesModel> &selected, const QList<SalesModel> &stamped, const QDateTime &now)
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
    Outcome outcome = LineReturns::returnLines(setup, selected, stamped, now);
    if (!outcome.ok())
        return outcome;
    AppData &app = appData();
    app.lists.selectedSales.clear();
    app.lists.salesReturns = outcome.allReturns;
    app.lists.notifyChanged();
    return outcome;
}

Outcome clearSales(const QString &typedPassword)
{
    Outcome outcome = LineReturns::clearKey("_clearSales", StoreKeys::sales, typedPassword);
    if (outcome.ok()) {
        AppData &app = appData();
        app.lists.sales.clear();
        app.lists.filteredSales.clear();
        app.lists.notifyChanged();
    }
    return outcome;
}

Outcome clearSalesReturns(const QString &typedPassword)
{
    Outcome outcome = LineReturns::clearKey("_clearSalesReturn", StoreKeys::salesReturn, typedPassword);
    if (outcome.ok()) {
        AppData &app = appData();
        app.lists.salesReturns.clear();
        app.lists.filteredSalesReturns.clear();
        app.lists.notifyChanged();
    }
    return outcome;
}

} // namespace SalesReturns
