#include "core/sales/complete_sale.h"

#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/returns/known_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <limits>

namespace CompleteSale {

namespace {

Outcome failed(Failure failure, const QString &detail)
{
    return DebugLog::failed<Outcome>("_saveSales error: ", failure, detail);
}

// The generation of the "sales" text this process last wrote or checked. A
// stored text of that generation is a list of history lines, so the next sale
// adds its lines to the text as it stands; any other text (the first sale of
// a run, a list another writer rewrote, a damaged one) is checked first.
std::atomic<quint64> &verifiedGeneration()
{
    static std::atomic<quint64> generation = 0;
    return generation;
}

// Whether the stored history is one a sale may append to without reading it.
bool historyAppendable(const QString &key)
{
    const auto literal = SharedPreferencesHelper::getLiteral(key);
    return literal && literal->has_value()
           && ListCheck::readable(**literal, SalesModel::memberRules(), /*onlyKnownMembers=*/true);
}

// What a sale does to "sales".
struct SalesChange {
    SharedPreferencesHelper::Change change;
    // The text is then in the history layout, checked.
    bool historyLayout = false;
    // The lines appended, with their bytes, when the text is edited.
    QList<SalesModel> added;
    QList<QByteArray> addedBytes;
};

Result<SalesChange> salesChangeFor(const QList<CartListModel> &lines)
{
    using R = Result<SalesChange>;
    const QString key = QLatin1String(StoreKeys::sales);
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    if (!generation)
        return R::failure(generation.error());

    QList<SalesModel> added;
    added.reserve(lines.size());
    for (const CartListModel &line : lines)
        added.append(SalesModel::fromCartLine(line));
    const auto appended = [&](quint64 basedOn) {
        SalesChange out{{key, std::nullopt}, true, added, {}};
        StoreTextEdit edit;
        edit.basedOn = basedOn;
        edit.result = SharedPreferencesHelper::newGeneration();
        QByteArray elements("[");
        for (const SalesModel &line : added) {
            out.addedBytes.append(KnownHistory<SalesModel>::elementBytes(line));
            if (elements.size() > 1)
                elements.append(',');
            elements.append(out.addedBytes.last());
        }
        elements.append(']');
        edit.appendedElements = std::move(elements);
        out.change.edit = std::move(edit);
        return out;
    };
    // A history this process checked, or left known after a return, is a
    // list of history lines.
    if (*generation != 0 && (*generation == verifiedGeneration() || KnownHistory<SalesModel>::knows(*generation)))
        return appended(*generation);

    // A history in the layout this writer writes is taken as it stands: one
    // pass that builds nothing instead of decoding every line.
    if (*generation != 0 && historyAppendable(key))
        return appended(*generation);
    // Absent, empty, of another kind (which getString reports) or in a layout
    // the check does not vouch for: read and written whole.
    const auto text = SharedPreferencesHelper::getString(key);
    if (!text)
        return R::failure(text.error());
    const std::optional<QString> &stored = *text;
    Result<StoredSales> whole = appendSaleToStoredText(stored, lines);
    if (!whole)
        return R::failure(whole.error());
    SalesChange out{{key, StoreValue(whole->text)}, stored.has_value() && !stored->isEmpty()};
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

SaleDraft draftSale(const SaleCheckout &checkout, const Clock &clock)
{
    const AppData &app = appData();
    SaleDraft draft;
    draft.checkout = checkout;
    draft.cart = app.sale.cartList;
    draft.salesId = app.sale.salesId;
    draft.salesDate = app.sale.salesDateTime;
    if (draft.salesDate.isEmpty()) {
        const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
        draft.salesDate = now.toString(QLatin1String(salesDateFormat));
    }
    draft.tokenNumber = app.business.tokenNumber;
    draft.taxInclusive = app.business.taxInclusivePrice;
    if (!app.sale.selectedCustomerContact.isEmpty()) {
        draft.customer = CheckoutMath::StampCustomer{app.sale.selectedCustomerName, app.sale.selectedCustomerContact,
                                                     app.sale.selectedCustomerAddress, app.sale.selectedCustomerTaxNo,
                                                     app.sale.thirdPartyInvoice};
    }
    return draft;
}

Outcome storeSale(const SaleDraft &draft)
{
    if (draft.cart.isEmpty())
        return failed(Failure::EmptyBasket, QStringLiteral("the basket is empty"));

    // The number is read from the store at each sale, so that two sales can
    // never carry one number, whatever the screen last saw.
    const auto storedInvoice = StoreKeys::invoiceNumber.read();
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
    if (draft.tokenNumber > 0) {
        const auto storedToken = StoreKeys::tokenNumber.read();
        if (storedToken && storedToken->has_value() && **storedToken < std::numeric_limits<qint64>::max())
            nextToken = **storedToken + 1;
        else
            DebugLog::write(QStringLiteral("_saveSales error: \"token_number\" cannot be advanced"));
    }

    CheckoutMath::SaleStamp stamp;
    stamp.salesDate = draft.salesDate;
    stamp.invoiceNo = CheckoutMath::paddedInvoiceNumber(invoiceText);
    stamp.tokenNumber = draft.tokenNumber;
    stamp.paymentMethod = draft.checkout.paymentMethod;
    stamp.billAmount = draft.checkout.decision.billAmount;
    stamp.taxInclusive = draft.taxInclusive;
    stamp.discountRate = draft.checkout.decision.discountRate;
    stamp.customer = draft.customer;

    QList<CartListModel> lines = draft.cart;
    for (CartListModel &line : lines) {
        CheckoutMath::stampLine(line, stamp);
        DebugLog::write(QStringLiteral("discount: ") + QString::number(line.price * line.discountRate / 100.0));
    }

    Result<SalesChange> sales = salesChangeFor(lines);
    if (!sales)
        return failed(Failure::StoredDataUnreadable, sales.error());

    QList<SharedPreferencesHelper::Change> changes;
    changes.append({StoreKeys::lastPrint, StoreValue(CartListModel::listToText(lines))});
    changes.append(sales->change);
    changes.append(StoreKeys::invoiceNumber.change(nextInvoice));
    if (nextToken)
        changes.append(StoreKeys::tokenNumber.change(*nextToken));
    // Each line lowers the first stored product with its barcode, as the basket found it.
    QList<StockDeltas::Delta> storedStock;
    if (const auto error = StockDeltas::saveWithStock(changes, StockDeltas::ofLines(lines, -1.0), &storedStock))
        return failed(error->unreadable ? Failure::StoredDataUnreadable : Failure::WriteFailed, error->detail);

    const Result<quint64> salesGeneration = SharedPreferencesHelper::textGeneration(QLatin1String(StoreKeys::sales));
    verifiedGeneration() = sales->historyLayout && salesGeneration ? *salesGeneration : 0;
    // Where the lines lie stays known to the returns.
    if (const auto &edit = sales->change.edit) {
        using Known = KnownHistory<SalesModel>;
        if (std::optional<Known::State> known = Known::take(edit->basedOn)) {
            const qsizetype end = known->layout.elements.size();
            Known::remember(Known::inserted(std::move(*known), end, sales->added, sales->addedBytes, edit->result));
        }
    }
    if (nextToken)
        DebugLog::write(QStringLiteral("tokenNumber ") + QString::number(*nextToken));

    Outcome outcome;
    outcome.storedStock = std::move(storedStock);
    outcome.salesId = draft.salesId;
    outcome.invoiceNo = stamp.invoiceNo;
    outcome.tokenNumber = stamp.tokenNumber;
    outcome.lines = std::move(lines);
    outcome.salesDate = draft.salesDate;
    outcome.nextInvoice = nextInvoice;
    outcome.nextToken = nextToken;
    return outcome;
}

void showStored(const Outcome &outcome, const SaleDraft &draft)
{
    if (!outcome.ok())
        return;
    AppData &app = appData();
    app.sale.cartList = outcome.lines;
    app.sale.salesDateTime = outcome.salesDate;
    app.sale.lastPrintAvailable = true;
    // The history is not kept in memory: its readers read "sales" again.
    app.lists.sales.clear();
    app.business.invoiceNumber = outcome.nextInvoice;
    if (outcome.nextToken)
        app.business.tokenNumber = *outcome.nextToken;
    app.sale.globalDiscountAmount = draft.checkout.decision.discountAmount;
    app.sale.globalSalesAmountWithTax -= draft.checkout.decision.discountAmount;
    app.business.notifyChanged();
    app.lists.notifyChanged();
    app.sale.notifyChanged();
}

Outcome completeSale(const SaleCheckout &checkout, const Clock &clock)
{
    if (appData().sale.cartList.isEmpty())
        return failed(Failure::EmptyBasket, QStringLiteral("the basket is empty"));
    const SaleDraft draft = draftSale(checkout, clock);
    const Outcome outcome = storeSale(draft);
    showStored(outcome, draft);
    return outcome;
}

void forgetVerifiedHistory()
{
    verifiedGeneration() = 0;
}

void checkStoredListsAhead()
{
    const QString key = QLatin1String(StoreKeys::sales);
    // The generation is read before the text: a text written in between has a
    // newer one, which this check then never vouches for.
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    // Generations only grow: what a sale vouched for meanwhile is newer and kept.
    if (generation && *generation != 0 && historyAppendable(key)) {
        quint64 known = verifiedGeneration();
        while (known < *generation && !verifiedGeneration().compare_exchange_weak(known, *generation)) {
        }
    }
    StockDeltas::indexAhead();
    // A purchase goes where the history's order puts it, so it needs to know
    // where each line lies. The sales history is not read so: a sale only
    // appends, and a return decodes every line anyway (its caller is given
    // them back) and finds where they lie in the same pass; kept from the
    // start, that layout would only add to the start's peak memory.
    KnownHistory<PurchaseModel>::readAhead(QLatin1String(StoreKeys::purchase));
}

QFuture<void> checkAhead()
{
    return QtConcurrent::run(&checkStoredListsAhead);
}

Status storeTaxMode(bool taxInclusive)
{
    const Status written = StoreKeys::taxInclusivePrice.write(taxInclusive);
    if (written) {
        appData().business.taxInclusivePrice = taxInclusive;
        appData().business.notifyChanged();
    }
    return written;
}

} // namespace CompleteSale
