#pragma once

#include "core/catalogue/stock_deltas.h"
#include "core/l10n/local_text.h"
#include "core/models/sales_models.h"
#include "core/sales/checkout_math.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Storing a completed sale: the basket of AppData stamped and written, with
// the invoice number, the token number and the stock, in ONE store write.
//
// The changes go to the store as one batch, in this order: "last_print" (the
// stamped basket), "sales" (the lines appended), "invoice_number" plus one,
// "token_number" plus one while tokens are on, "products" (the stored list
// with each sold barcode lowered by its quantity). The file holds all of them
// or none, so a sale is never stored without its invoice number advanced and
// no invoice number is ever stamped on two sales.
namespace CompleteSale {

// What the checkout decided.
struct SaleCheckout {
    // The method chosen in the payment dialog.
    QString paymentMethod;
    CheckoutMath::CheckoutDecision decision;
};

enum class Failure {
    None,
    EmptyBasket,
    // "invoice_number" absent, or not a whole number of ASCII digits.
    InvoiceNumberUnreadable,
    // The store, "sales" or "products" cannot be read; nothing was written.
    StoredDataUnreadable,
    // The store refused the write; nothing changed.
    WriteFailed,
};

struct Outcome {
    Failure failure = Failure::None;
    // What went wrong, for the debug log.
    QString detail;

    // The sale as stored (valid when ok()).
    QString salesId;
    QString invoiceNo;          // as stamped, padded
    qint64 tokenNumber = 0;     // as stamped
    QList<CartListModel> lines; // the stamped basket
    // The stock each sold product now has in the store.
    QList<StockDeltas::Delta> storedStock;
    QString salesDate; // as stamped
    // The numbers now stored, for AppData.
    QString nextInvoice;
    std::optional<qint64> nextToken;

    bool ok() const { return failure == Failure::None; }
    // The red toast for a failure; empty for a stored sale.
    LocalText message() const;
};

using Clock = std::function<QDateTime()>;

// Stamps AppData::cartList with the sale's values (the sale date is
// AppData::salesDateTime, or the clock's now as "yyyy-MM-dd HH:mm:ss") and
// stores it as described above.
//
// On success AppData follows the store: the basket holds the stamped lines,
// salesDateTime the sale date, invoiceNumber and tokenNumber the next
// numbers, lastPrintAvailable is set, and the discount is taken off the sum
// with tax. AppData::sales is emptied, as the reset after a sale leaves it
// (the history stays in the store; its readers read it there). The in-memory
// catalogue is not touched: the screen takes the sold products' stock from
// storedStock. On failure nothing in AppData or the store changes.
//
// The stored history is checked by the first sale of a run and whenever
// "sales" holds another text than the last sale wrote, with a parse that
// builds no line; the new lines are then added to the text as it stands. A
// history the check cannot vouch for is read in full and written again.
Outcome completeSale(const SaleCheckout &checkout, const Clock &clock = {});

// completeSale in three steps, so that the write runs off the UI thread
// (StoreJob): what the sale takes of AppData, copied on the UI thread (the
// clock is asked here); the store's part, which touches nothing else; and,
// back on the UI thread, AppData following the store (nothing after a failure).
struct SaleDraft {
    SaleCheckout checkout;
    QList<CartListModel> cart;
    QString salesId;
    QString salesDate;
    qint64 tokenNumber = 0;
    bool taxInclusive = false;
    std::optional<CheckoutMath::StampCustomer> customer;
};
SaleDraft draftSale(const SaleCheckout &checkout, const Clock &clock = {});
Outcome storeSale(const SaleDraft &draft);
void showStored(const Outcome &outcome, const SaleDraft &draft);

// Makes the next sale read the stored history in full, as after a start.
void forgetVerifiedHistory();

// Checks the stored sales history and indexes the stored products, as the
// first sale would, and reads where each line of the purchase history lies
// (KnownHistory), as the first purchase would, so that after a start the
// first sale only appends and the first purchase is spliced in without
// reading the history. Run once the store is loaded, off the UI thread; what
// it read holds only for the generation it read, so an operation that comes
// first, or a list written meanwhile, is read by the operation as before.
void checkStoredListsAhead();
// The same on the thread pool.
QFuture<void> checkAhead();

// The invoice number of "invoice_number": ASCII digits only, no sign, no
// blanks; nothing for anything else.
std::optional<qint64> readInvoiceNumber(const QString &text);

// The tax-mode switch of the checkout dialog: stores "tax_inclusive_price"
// and, once stored, AppData::taxInclusivePrice. A failed write changes nothing.
Status storeTaxMode(bool taxInclusive);

// The sale-date format of the lines.
inline constexpr const char *salesDateFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace CompleteSale
