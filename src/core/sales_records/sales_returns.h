#pragma once

#include "core/models/sales_models.h"
#include "core/returns/line_returns.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Taking sold lines back from a customer, and emptying the sales history or
// the returned-items list. The return is LineReturns' one store write of
// "sales", "sales_return" and "products".
namespace SalesReturns {

using Failure = LineReturns::Failure;
using Outcome = LineReturns::LinesOutcome<SalesModel>;

// Returns `selected` (the lines as loaded, in the order picked). `stamped`
// holds the same lines with the time each was picked: the first return ever
// stores those, later ones stamp every line with `now`. Each selected line
// takes away exactly one stored line equal to it, so another line of the
// same barcode stays sold; the stored stock of the first product with its
// barcode rises by its quantity (a product that is gone is skipped). The
// stored sales keep their order. On success the catalogue in memory rises the
// same way, with an open basket's own moves kept, and AppData's returns list
// takes what was stored.
Outcome returnLines(const QList<SalesModel> &selected, const QList<SalesModel> &stamped, const QDateTime &now);

// returnLines in its two halves: the store's part, which touches nothing but
// the store and may run off the UI thread (StoreJob), and what follows it on
// the UI thread, the catalogue and AppData's lists (nothing after a failure).
// With `shown`, the list's lines read from the history as stored, the
// lines are cut out without decoding the history (LineReturns::returnLines).
Outcome storeReturn(const QList<SalesModel> &selected, const QList<SalesModel> &stamped, const QDateTime &now,
                    const LineReturns::ShownHistory<SalesModel> &shown = {});
void showReturned(const Outcome &outcome);

// Writes "" to "sales" when `typedPassword` is the logged-in admin's; the
// returns, the stock and the numbering stay.
Outcome clearSales(const QString &typedPassword);
// Writes "" to "sales_return" the same way; stock stays as returns left it.
Outcome clearSalesReturns(const QString &typedPassword);

// The clearings in their halves, as the return: once the password passed
// LineReturns::checkClearPassword, the store's part, which may run off the UI
// thread (StoreJob), then AppData's lists on the UI thread (nothing after a
// failure).
Outcome storeSalesCleared();
void showSalesCleared(const Outcome &outcome);
Outcome storeSalesReturnsCleared();
void showSalesReturnsCleared(const Outcome &outcome);

} // namespace SalesReturns
