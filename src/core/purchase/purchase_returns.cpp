#include "core/purchase/purchase_returns.h"

#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/purchase/purchase_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"

#include <QHash>

namespace PurchaseReturns {

namespace {

const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

Outcome failed(const char *operation, Failure failure, const QString &detail)
{
    DebugLog::write(QLatin1String(operation) + QStringLiteral(" error: ") + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}

// The stored list of a key, or why it cannot be read.
Result<QList<PurchaseModel>> readList(const char *key, std::optional<QString> *text = nullptr)
{
    const auto stored = SharedPreferencesHelper::getString(QLatin1String(key));
    if (!stored)
        return Result<QList<PurchaseModel>>::failure(stored.error());
    if (text)
        *text = *stored;
    auto parsed = PurchaseModel::listFromText(*stored);
    if (!parsed)
        return Result<QList<PurchaseModel>>::failure(QLatin1String(key) + QStringLiteral(" cannot be read: ")
                                                     + parsed.error());
    return parsed;
}

// The catalogue on screen moves as the store did, so the product list and the
// sales drawer show the new stock while an open basket keeps its own moves.
void lowerShownStock(const QList<PurchaseModel> &returned)
{
    AppData &app = appData();
    QHash<QString, ProductRef> firstOf;
    for (auto it = app.catalogue.products.crbegin(); it != app.catalogue.products.crend(); ++it) {
        if (*it)
            firstOf.insert((*it)->barcode, *it);
    }
    bool moved = false;
    for (const PurchaseModel &line : returned) {
        if (const ProductRef product = firstOf.value(line.barcode)) {
            product->itemQty -= line.itemQty;
            moved = true;
        }
    }
    if (moved)
        app.catalogue.notifyChanged();
}

Outcome clearKey(const char *operation, const char *key, const QString &typedPassword)
{
    if (!Access::acceptsCurrentAdminPassword(typedPassword)) {
        Outcome outcome;
        outcome.failure = Failure::WrongPassword;
        return outcome;
    }
    if (const Status written = SharedPreferencesHelper::setString(QLatin1String(key), QString()); !written)
        return failed(operation, Failure::WriteFailed, written.error());
    return {};
}

} // namespace

LocalText Outcome::message() const
{
    switch (failure) {
    case Failure::None:
    case Failure::NothingSelected:
    case Failure::WrongPassword: // the prompt says so under its field
        return {};
    case Failure::Unreadable:
        return {"PurchaseReturns",
                QT_TRANSLATE_NOOP("PurchaseReturns", "NOT RETURNED: THE STORED DATA CANNOT BE READ")};
    case Failure::Changed:
        return {"PurchaseReturns",
                QT_TRANSLATE_NOOP("PurchaseReturns", "NOT RETURNED: THE PURCHASES HAVE CHANGED, PLEASE TRY AGAIN")};
    case Failure::WriteFailed:
        return {"PurchaseReturns", QT_TRANSLATE_NOOP("PurchaseReturns", "NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

Outcome returnLines(const QList<PurchaseModel> &selected, const QList<PurchaseModel> &stamped, const QDateTime &now)
{
    const char *op = "_returnPurchase";
    if (selected.isEmpty() || stamped.size() != selected.size())
        return failed(op, Failure::NothingSelected, QStringLiteral("no line is selected"));

    // Everything that will be written is read and parsed before anything is.
    Result<QList<PurchaseModel>> purchases = readList(StoreKeys::purchase);
    if (!purchases)
        return failed(op, Failure::Unreadable, purchases.error());
    std::optional<QString> returnText;
    Result<QList<PurchaseModel>> returns = readList(StoreKeys::purchaseReturn, &returnText);
    if (!returns)
        return failed(op, Failure::Unreadable, returns.error());

    // Each selected line takes away one stored line equal to it; two equal
    // lines selected take two.
    QList<PurchaseModel> &stored = *purchases;
    std::vector<char> taken(size_t(stored.size()), 0);
    for (const PurchaseModel &line : selected) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (!taken[size_t(i)] && stored.at(i) == line) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return failed(op, Failure::Changed, QStringLiteral("a selected line is no longer stored"));
        taken[size_t(found)] = 1;
    }
    QList<PurchaseModel> remaining;
    remaining.reserve(stored.size() - selected.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (!taken[size_t(i)])
            remaining.append(stored.at(i));
    }
    PurchaseHistory::sortNewestFirst(remaining);

    QList<PurchaseModel> appended;
    if (!returnText || returnText->isEmpty()) {
        appended = stamped;
    } else {
        appended = selected;
        const QString stamp = now.toString(dateTimeFormat);
        for (PurchaseModel &line : appended)
            line.purchaseReturnDate = stamp;
    }
    QList<PurchaseModel> allReturns = *returns;
    allReturns.append(appended);

    const auto stock = StockDeltas::storedChange(StockDeltas::ofLines(selected, -1.0));
    if (!stock)
        return failed(op, Failure::Unreadable, stock.error());

    QList<SharedPreferencesHelper::Change> changes;
    changes.append({QLatin1String(StoreKeys::purchase), StoreValue(PurchaseModel::listToText(remaining))});
    if (stock->has_value())
        changes.append(**stock);
    changes.append({QLatin1String(StoreKeys::purchaseReturn), StoreValue(PurchaseModel::listToText(allReturns))});
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return failed(op, Failure::WriteFailed, written.error());

    lowerShownStock(selected);
    AppData &app = appData();
    app.lists.purchases = remaining;
    app.lists.selectedPurchases.clear();
    app.lists.purchaseReturns = allReturns;
    app.lists.notifyChanged();

    Outcome outcome;
    outcome.remaining = std::move(remaining);
    outcome.returned = std::move(appended);
    return outcome;
}

Outcome clearPurchases(const QString &typedPassword)
{
    Outcome outcome = clearKey("_clearPurchase", StoreKeys::purchase, typedPassword);
    if (outcome.ok()) {
        AppData &app = appData();
        app.lists.purchases.clear();
        app.lists.filteredPurchases.clear();
        app.lists.selectedPurchases.clear();
        app.lists.notifyChanged();
    }
    return outcome;
}

Outcome clearPurchaseReturns(const QString &typedPassword)
{
    Outcome outcome = clearKey("_clearPurchaseReturn", StoreKeys::purchaseReturn, typedPassword);
    if (outcome.ok()) {
        AppData &app = appData();
        app.lists.purchaseReturns.clear();
        app.lists.filteredPurchaseReturns.clear();
        app.lists.notifyChanged();
    }
    return outcome;
}

} // namespace PurchaseReturns
