#pragma once

#include "core/models/sales_models.h"
#include "core/returns/line_returns.h"

// Taking sold lines back from a customer, and emptying the sales history or
// the returned-items list. The return is LineReturns' one store write of
// "sales", "sales_return" and "products": a returned line goes back into
// stock, and the stored sales keep their order.
struct SalesReturnTraits {
    using Line = SalesModel;
    static const LineReturns::Setup<SalesModel> &setup();
    static constexpr const char *clearHistoryOperation = "_clearSales";
    static constexpr const char *clearReturnsOperation = "_clearSalesReturn";
    static void keepReturned(const LineReturns::LinesOutcome<SalesModel> &outcome);
    static void historyCleared(const LineReturns::Outcome &outcome);
    static void returnsCleared(const LineReturns::Outcome &outcome);
};

using SalesReturns = LineReturns::SideReturns<SalesReturnTraits>;
