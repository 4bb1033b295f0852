#include "core/sales/complete_sale.h"

#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QHash>

#include <limits>

namespace CompleteSale {

namespace {

Outcome failed(Failure failure, const QString &detail)
{
    DebugLog::write(QStringLiteral("_saveSales error: ") + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}

// The history text this process last wrote under "sales", by its length and
// hash. A stored text that matches it was read and checked when it was
// written, so the next sale appends to it as text instead of reading every
// stored line again; any other text (the first sale of a run, a list another
// screen rewrote, a damaged one) is read in full first.
struct VerifiedHistory {
    qsizetype size = -1;
    size_t hash = 0;
};

VerifiedHistory &verifiedHistory()
{
    static VerifiedHistory v;
    return v;
}

bool isVerifiedHistory(const QString &text)
{
    const VerifiedHistory &v = verifiedHistory();
    return v.size == text.size() && v.hash == qHash(text, 0);
}

// The new "sales" text and whether it is in the history layout.
struct NewSalesText {
    QString text;
    bool historyLayout = false;
};

Result<NewSalesText> salesTextAfter(const std::optional<QString> &stored, const QList<CartListModel> &lines)
{
    if (stored && stored->size() >= 2 && isVerifiedHistory(*stored)) {
        QList<SalesModel> added;
        added.reserve(lines.size());
        for (const CartListModel &line : lines)
            added.append(SalesModel::fromCartLine(line));
        // Compact JSON lists join their elements with ","; "[a,b]" and "[c]" make "[a,b,c]".
        const QString addedText = SalesModel::listToText(added);
        NewSalesText out;
        out.historyLayout = true;
        out.text.reserve(stored->size() + addedText.size());
        out.text.append(QStringView(*stored).chopped(1));
        if (stored->size() > 2)
            out.text.append(QLatin1Char(','));
        out.text.append(QStringView(addedText).sliced(1));
        return out;
    }
    Result<StoredSales> appended = appendSaleToStoredText(stored, lines);
    if (!appended)
        return Result<NewSalesText>::failure(appended.error());
    NewSalesText out;
    out.text = std::move(appended->text);
    out.historyLayout = stored.has_value() && !stored->isEmpty();
    return out;
}

} // namespace

LocalText Outcome::message() const
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::EmptyBasket:
        return {"CompleteSale", QT_TRANSLATE_NOOP("CompleteSale", "THE BASKET IS EMPTY")};
    case Failure::InvoiceNumberUnreadable:
        return {"CompleteSale",
                QT_TRANSLATE_NOOP("CompleteSale",
                                  "SALE NOT SAVED: THE INVOICE NUMBER CANNOT BE READ, CHECK THE BUSINESS SETTINGS")};
    case Failure::StoredDataUnreadable:
        return {"CompleteSale", QT_TRANSLATE_NOOP("CompleteSale", "SALE NOT SAVED: THE STORED DATA CANNOT BE READ")};
    case Failure::WriteFailed:
        return {"CompleteSale", QT_TRANSLATE_NOOP("CompleteSale", "SALE NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

std::optional<qint64> readInvoiceNumber(const QString &text)
{
    // 18 digits always fit, with room for the next number.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

Outcome completeSale(const SaleCheckout &checkout, const Clock &clock)
{
    AppData &app = appData();
    if (app.sale.cartList.isEmpty())
        return failed(Failure::EmptyBasket, QStringLiteral("the basket is empty"));

    // The number is read from the store at each sale, so that two sales can
    // never carry one number, whatever the screen last saw.
    const auto storedInvoice = SharedPreferencesHelper::getString(StoreKeys::invoiceNumber);
    if (!storedInvoice)
        return failed(Failure::InvoiceNumberUnreadable, storedInvoice.error());
    if (!storedInvoice->has_value())
        return failed(Failure::InvoiceNumberUnreadable, QStringLiteral("\"invoice_number\" is absent"));
    const QString invoiceText = **storedInvoice;
    const std::optional<qint64> invoiceNumber = readInvoiceNumber(invoiceText);
    if (!invoiceNumber)
        return failed(Failure::InvoiceNumberUnreadable,
                      QStringLiteral("\"invoice_number\" is not a whole number: ") + invoiceText);
    DebugLog::write(QStringLiteral("invoiceNumber ") + QString::number(*invoiceNumber));
    const QString nextInvoice = QString::number(*invoiceNumber + 1);

    // Tokens: the stamped token is the running one; the stored one moves on.
    // A stored token that is absent or of another kind is left as it is.
    std::optional<qint64> nextToken;
    if (app.business.tokenNumber > 0) {
        const auto storedToken = SharedPreferencesHelper::getInt(StoreKeys::tokenNumber);
        if (storedToken && storedToken->has_value() && **storedToken < std::numeric_limits<qint64>::max())
            nextToken = **storedToken + 1;
        else
            DebugLog::write(QStringLiteral("_saveSales error: \"token_number\" cannot be advanced"));
    }

    QString salesDate = app.sale.salesDateTime;
    if (salesDate.isEmpty()) {
        const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
        salesDate = now.toString(QLatin1String(salesDateFormat));
    }

    CheckoutMath::SaleStamp stamp;
    stamp.salesDate = salesDate;
    stamp.invoiceNo = CheckoutMath::paddedInvoiceNumber(invoiceText);
    stamp.tokenNumber = app.business.tokenNumber;
    stamp.paymentMethod = checkout.paymentMethod;
    stamp.billAmount = checkout.decision.billAmount;
    stamp.taxInclusive = app.business.taxInclusivePrice;
    stamp.discountRate = checkout.decision.discountRate;
    if (!app.sale.selectedCustomerContact.isEmpty()) {
        stamp.customer = CheckoutMath::StampCustomer{app.sale.selectedCustomerName, app.sale.selectedCustomerContact,
                                                     app.sale.selectedCustomerAddress, app.sale.selectedCustomerTaxNo,
                                                     app.sale.thirdPartyInvoice};
    }

    QList<CartListModel> lines = app.sale.cartList;
    for (CartListModel &line : lines) {
        CheckoutMath::stampLine(line, stamp);
        DebugLog::write(QStringLiteral("discount: ") + QString::number(line.price * line.discountRate / 100.0));
    }

    const auto storedSales = SharedPreferencesHelper::getString(StoreKeys::sales);
    if (!storedSales)
        return failed(Failure::StoredDataUnreadable, storedSales.error());
    Result<NewSalesText> sales = salesTextAfter(*storedSales, lines);
    if (!sales)
        return failed(Failure::StoredDataUnreadable, sales.error());

    QList<SharedPreferencesHelper::Change> changes;
    changes.append({StoreKeys::lastPrint, StoreValue(CartListModel::listToText(lines))});
    changes.append({StoreKeys::sales, StoreValue(sales->text)});
    changes.append({StoreKeys::invoiceNumber, StoreValue(nextInvoice)});
    if (nextToken)
        changes.append({StoreKeys::tokenNumber, StoreValue(*nextToken)});
    // Each line lowers the first stored product with its barcode, as the basket found it.
    if (const auto error = StockDeltas::saveWithStock(changes, StockDeltas::ofLines(lines, -1.0)))
        return failed(error->unreadable ? Failure::StoredDataUnreadable : Failure::WriteFailed, error->detail);

    Outcome outcome;
    outcome.salesId = app.sale.salesId;
    outcome.invoiceNo = stamp.invoiceNo;
    outcome.tokenNumber = stamp.tokenNumber;
    outcome.lines = lines;

    app.sale.cartList = std::move(lines);
    app.sale.salesDateTime = salesDate;
    app.sale.lastPrintAvailable = true;
    // The history is not kept in memory: its readers read "sales" again.
    app.lists.sales.clear();
    if (sales->historyLayout) {
        verifiedHistory().size = sales->text.size();
        verifiedHistory().hash = qHash(sales->text, 0);
    }
    app.business.invoiceNumber = nextInvoice;
    if (nextToken) {
        app.business.tokenNumber = *nextToken;
        DebugLog::write(QStringLiteral("tokenNumber ") + QString::number(*nextToken));
    }
    app.sale.globalDiscountAmount = checkout.decision.discountAmount;
    app.sale.globalSalesAmountWithTax -= checkout.decision.discountAmount;
    app.business.notifyChanged();
    app.lists.notifyChanged();
    app.sale.notifyChanged();
    return outcome;
}

void forgetVerifiedHistory()
{
    verifiedHistory() = VerifiedHistory();
}

Status storeTaxMode(bool taxInclusive)
{
    const Status written = SharedPreferencesHelper::setBool(StoreKeys::taxInclusivePrice, taxInclusive);
    if (written) {
        appData().business.taxInclusivePrice = taxInclusive;
        appData().business.notifyChanged();
    }
    return written;
}

} // namespace CompleteSale
