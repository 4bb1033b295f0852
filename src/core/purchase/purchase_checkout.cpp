/*
 * Drafts, stores and then shows a purchase. draftPurchase checks the basket and header and stamps
 * a copy of every line with one purchase id, the supplier, the date, the padded invoice number and
 * the payment. storePurchase turns the stamped lines into a change of the "purchase" history and
 * passes it, with the lines' stock raises, to StockDeltas::saveWithStock as one write. showStored
 * clears the basket only after a stored purchase. savePurchase runs the three steps in that order,
 * and the dialog helpers hand their arithmetic to CheckoutMath.
 */
#include "core/purchase/purchase_checkout.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/returns/known_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

namespace PurchaseCheckout {

namespace {

Outcome failed(Failure failure, const QString &detail)
{
    return DebugLog::failed<Outcome>("_savePurchase error: ", failure, detail);
}

// What a purchase does to "purchase", and what is then known of it.
struct HistoryChange {
    SharedPreferencesHelper::Change change;
    std::optional<KnownHistory<PurchaseModel>::State> after;
};

// A history in its writer's layout takes the new lines where its order puts
// them: newest first, a purchase goes before the first line bought before its
// date, after those of the same date, as a sort of the lines appended would
// place it; in any other order at the end. The rest of the text stays as it
// is. Anything else is read, appended to and written whole.
Result<HistoryChange> purchaseChangeFor(const QList<PurchaseCartListModel> &basket)
{
    using R = Result<HistoryChange>;
    using Known = KnownHistory<PurchaseModel>;
    const QString key = QLatin1String(StoreKeys::purchase);
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    if (!generation)
        return R::failure(generation.error());
    const auto literal = SharedPreferencesHelper::getLiteral(key);
    if (!literal)
        return R::failure(literal.error());

    // When Known::take gives no state, the history is read, appended to and written whole, and
    // `after` stays empty, so nothing is remembered for it.
    std::optional<Known::State> known = Known::take(*generation, *literal);
    if (!known) {
        const auto storedPurchases = SharedPreferencesHelper::getString(key);
        if (!storedPurchases)
            return R::failure(storedPurchases.error());
        Result<StoredPurchases> purchases = appendPurchaseToStoredText(*storedPurchases, basket);
        if (!purchases)
            return R::failure(purchases.error());
        return HistoryChange{{key, StoreValue(purchases->text)}, std::nullopt};
    }

    // The new lines as models and as their element bytes, in basket order; the splice text is
    // built from the bytes, and Known::inserted gets both.
    QList<PurchaseModel> added;
    QList<QByteArray> bytes;
    for (const PurchaseCartListModel &line : basket) {
        added.append(PurchaseModel::fromCartLine(line));
        bytes.append(Known::elementBytes(added.last()));
    }
    const QList<ListCheck::Element> &elements = known->layout.elements;
    const qsizetype n = elements.size();
    std::vector<QString> dates;
    dates.reserve(size_t(n));
    // newestFirst stays true only while no key is greater than the key before it; an empty or
    // one-element history counts as newest first. The "yyyy-MM-dd" keys compare correctly as plain
    // strings.
    bool newestFirst = true;
    for (qsizetype i = 0; i < n; ++i) {
        dates.push_back(QString::fromUtf8(elements.at(i).key));
        if (i > 0 && dates[size_t(i - 1)] < dates[size_t(i)])
            newestFirst = false;
    }
    qsizetype at = n;
    // For keys [d3, d2, d2, d1] with d3 > d2 > d1 and a purchase dated d2, partition_point gives
    // 3: after both d2 lines and before d1. Only the first added line's date is used, and
    // draftPurchase gives every line the same date.
    if (newestFirst && !added.isEmpty()) {
        const QString &date = added.first().purchaseDate;
        at = std::partition_point(dates.cbegin(), dates.cend(), [&date](const QString &d) { return !(d < date); })
             - dates.cbegin();
    }

    // basedOn ties the edit to the generation read above; result is the new generation, which the
    // remembered state also records.
    StoreTextEdit edit;
    edit.basedOn = *generation;
    edit.result = SharedPreferencesHelper::newGeneration();
    QByteArray joined;
    for (const QByteArray &b : bytes) {
        if (!joined.isEmpty())
            joined.append(',');
        joined.append(b);
    }
    // At the end, the new elements go as a bracketed list to be appended. Otherwise a trailing
    // comma is added and they are inserted, replacing nothing, at the offsets of the element at
    // `at`, so they land before it.
    if (at == n) {
        edit.appendedElements = '[' + joined + ']';
    } else {
        joined.append(',');
        edit.replaced.append({elements.at(at).from, 0, joined, elements.at(at).literalFrom, 0});
    }
    HistoryChange out{{key, std::nullopt, std::move(edit)}, std::nullopt};
    // The state with the new elements at `at` under the new generation; it is remembered only
    // after the write succeeds.
    out.after = Known::inserted(std::move(*known), at, added, bytes, out.change.edit->result);
    return out;
}

} // namespace

QString paddedInvoiceNo(const QString &invoiceNo)
{
    // rightJustified does not truncate, so "12345678901" stays 11 characters.
    return invoiceNo.rightJustified(10, QLatin1Char('0'));
}

// ---- ADD PURCHASE and the dialog --------------------------------------------

AddPurchase addPurchasePressed(const PurchaseBasket::Header &header)
{
    // Missing supplier details are reported before an empty basket.
    if (!PurchaseBasket::supplierDetailsFilled(header))
        return AddPurchase::FillSupplierDetails;
    if (appData().purchase.purchaseCartList.isEmpty())
        return AddPurchase::EmptyBasket;
    return AddPurchase::OpenDialog;
}

Fields checkoutOpened()
{
    Fields fields;
    fields.totalText = CheckoutMath::moneyText(appData().purchase.globalPurchaseAmountWithTax);
    // Paid starts equal to the total, so the balance is 0 when the dialog opens.
    fields.paidText = fields.totalText;
    fields.balance = 0.0;
    fields.balanceText = {};
    return fields;
}

void paidTapped(Fields &fields)
{
    CheckoutMath::paidCleared(fields);
}

void totalTapped(Fields &fields)
{
    CheckoutMath::totalCopiedToPaid(fields);
}

void balanceAmount(Fields &fields)
{
    CheckoutMath::balanceAmount(fields);
}

std::optional<Payment> methodPressed(Fields &fields, const QString &paymentMethod)
{
    // A paid field of only blanks counts as empty.
    if (fields.paidText.trimmed().isEmpty()) {
        fields.balanceText = {"PurchaseCheckout",
                              QT_TRANSLATE_NOOP("PurchaseCheckout", "Please enter the amount paid")};
        return std::nullopt;
    }
    PurchaseCheckout::balanceAmount(fields);
    // The bill amount is the total field's number, or 0 when it does not read as one.
    return Payment{paymentMethod, readNumber(fields.totalText).value_or(0.0)};
}

// ---- the save --------------------------------------------------------------

LocalText Outcome::message() const
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::EmptyBasket:
        return {"PurchaseCheckout", QT_TRANSLATE_NOOP("PurchaseCheckout", "THE BASKET IS EMPTY")};
    case Failure::MissingSupplierDetails:
        return PurchaseBasket::fillSupplierDetails();
    case Failure::StoredDataUnreadable:
        return {"PurchaseCheckout",
                QT_TRANSLATE_NOOP("PurchaseCheckout", "PURCHASE NOT SAVED: THE STORED DATA CANNOT BE READ")};
    case Failure::WriteFailed:
        return {"PurchaseCheckout", QT_TRANSLATE_NOOP("PurchaseCheckout", "PURCHASE NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

PurchaseDraft draftPurchase(const PurchaseBasket::Header &header, const Payment &payment)
{
    PurchaseDraft draft;
    AppData &app = appData();
    if (app.purchase.purchaseCartList.isEmpty()) {
        draft.refused = Failure::EmptyBasket;
        draft.detail = QStringLiteral("the purchase basket is empty");
        return draft;
    }
    if (!PurchaseBasket::supplierDetailsFilled(header)) {
        draft.refused = Failure::MissingSupplierDetails;
        draft.detail = QStringLiteral("the date, invoice or supplier is missing");
        return draft;
    }

    // One id for the whole purchase, whatever the lines were given when added.
    draft.purchaseId = app.purchase.purchaseId;
    // The fallback id is not written back to AppData::purchaseId.
    if (draft.purchaseId.isEmpty())
        draft.purchaseId = newPurchaseId();

    draft.invoiceNo = paddedInvoiceNo(header.invoiceNo);
    // A copy of the lines is stamped, so AppData's lines stay as they were if the save fails.
    draft.lines = app.purchase.purchaseCartList;
    for (PurchaseCartListModel &line : draft.lines) {
        line.purchaseId = draft.purchaseId;
        line.supplierName = app.purchase.purchaseSupplierName;
        line.vatNumber = app.purchase.purchaseSupplierVat;
        line.purchaseDate = header.date;
        line.paymentMethod = payment.paymentMethod;
        line.billAmount = payment.billAmount;
        line.invoiceNo = draft.invoiceNo;
    }
    return draft;
}

Outcome storePurchase(const PurchaseDraft &draft)
{
    // A refused draft fails at once; nothing is read or written.
    if (draft.refused != Failure::None)
        return failed(draft.refused, draft.detail);

    // A failure to build the history change is reported as unreadable data, before any write.
    const Result<HistoryChange> purchases = purchaseChangeFor(draft.lines);
    if (!purchases)
        return failed(Failure::StoredDataUnreadable, purchases.error());

    // Each line raises the first stored product with its barcode, as the basket found it.
    QList<SharedPreferencesHelper::Change> changes;
    changes.append(purchases->change);
    Outcome outcome;
    // The history change and the stock raises of the lines' quantities are given to the store
    // together; storedStock is filled only through this call. An error maps to
    // StoredDataUnreadable or WriteFailed by its unreadable flag.
    if (const auto error =
            StockDeltas::saveWithStock(changes, StockDeltas::ofLines(draft.lines, +1.0), &outcome.storedStock))
        return failed(error->unreadable ? Failure::StoredDataUnreadable : Failure::WriteFailed, error->detail);
    // The state is remembered only after a successful write, so it never gets ahead of the store.
    if (purchases->after)
        KnownHistory<PurchaseModel>::remember(std::move(*purchases->after));

    outcome.purchaseId = draft.purchaseId;
    outcome.invoiceNo = draft.invoiceNo;
    outcome.lines = draft.lines;
    return outcome;
}

void showStored(const Outcome &outcome)
{
    // After a failure the basket and header stay as they are, so the same purchase can be saved
    // again.
    if (outcome.ok())
        PurchaseBasket::clearAfterPurchase(outcome.storedStock);
}

Outcome savePurchase(const PurchaseBasket::Header &header, const Payment &payment)
{
    Outcome outcome = storePurchase(draftPurchase(header, payment));
    showStored(outcome);
    return outcome;
}

} // namespace PurchaseCheckout
