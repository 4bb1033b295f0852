#pragma once

#include "core/models/purchase_models.h"
#include "core/returns/line_returns.h"

// Sending purchase lines back to the supplier, and emptying the purchase
// history or the list of returns. The return is LineReturns' one store write
// of "purchase", "purchase_return" and "products": a returned line leaves the
// stock (without a floor), and the history is given back newest first.
struct PurchaseReturnTraits {
    using Line = PurchaseModel;
    static const LineReturns::Setup<PurchaseModel> &setup();
    static constexpr const char *clearHistoryOperation = "_clearPurchase";
    static constexpr const char *clearReturnsOperation = "_clearPurchaseReturn";
    static void keepReturned(const LineReturns::LinesOutcome<PurchaseModel> &outcome);
    static void historyCleared(const LineReturns::Outcome &outcome);
    static void returnsCleared(const LineReturns::Outcome &outcome);
};

using PurchaseReturns = LineReturns::SideReturns<PurchaseReturnTraits>;
