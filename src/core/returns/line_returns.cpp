/*
 * Holds the non-template parts of line returns: the toast for each failure, the logged failure
 * outcome, the two halves of a password-guarded clearing and the on-screen stock move after a
 * return. storeCleared is meant to run only once checkClearPassword passed, as clearNow does.
 */
#include "core/returns/line_returns.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_codec.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"

#include <QHash>

namespace LineReturns {

LocalText Outcome::message() const
{
    switch (failure) {
    case Failure::None:
    case Failure::NothingSelected:
    case Failure::WrongPassword:
        return {};
    case Failure::Unreadable:
        return {"LineReturns", QT_TRANSLATE_NOOP("LineReturns", "NOT RETURNED: THE STORED DATA CANNOT BE READ")};
    case Failure::Changed:
        // Changed carries its own text, set per side from Setup::changedMessage by returnLines.
        return changedMessage;
    case Failure::WriteFailed:
        return {"LineReturns", QT_TRANSLATE_NOOP("LineReturns", "NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

Outcome failed(const char *operation, Failure failure, const QString &detail)
{
    DebugLog::write(QLatin1String(operation) + QStringLiteral(" error: ") + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}

Outcome checkClearPassword(const QString &typedPassword)
{
    Outcome outcome;
    if (!Access::acceptsCurrentAdminPassword(typedPassword))
        outcome.failure = Failure::WrongPassword;
    return outcome;
}

Outcome storeCleared(const char *operation, const char *key)
{
    // An empty string replaces the whole list; the store's error becomes the logged detail.
    if (const Status written = SharedPreferencesHelper::setString(QLatin1String(key), QString()); !written)
        return failed(operation, Failure::WriteFailed, written.error());
    return {};
}

void tellListsChanged()
{
    appData().lists.notifyChanged();
}

void moveShownStock(const QList<StockDeltas::Delta> &deltas)
{
    AppData &app = appData();
    // One pass over the catalogue that looks up only the few barcodes moved:
    // a map of every product would cost the window more than the return.
    QHash<QString, ProductRef> firstOf;
    // Keys take the textAsStored form, the form product->barcode is compared in; deltas sharing a
    // barcode make one key.
    for (const StockDeltas::Delta &delta : deltas)
        firstOf.insert(textAsStored(delta.barcode), ProductRef());
    // left counts barcodes with no product yet, so the scan stops once each has its first: with
    // two barcodes met at products one and three, no later product is visited.
    qsizetype left = firstOf.size();
    for (const ProductRef &product : std::as_const(app.catalogue.products)) {
        if (left == 0)
            break;
        if (!product)
            continue;
        const auto found = firstOf.find(product->barcode);
        if (found != firstOf.end() && !*found) {
            *found = product;
            --left;
        }
    }
    bool moved = false;
    for (const StockDeltas::Delta &delta : deltas) {
        // A barcode with no product is skipped; deltas sharing a barcode all add to the same
        // product.
        if (const ProductRef product = firstOf.value(textAsStored(delta.barcode))) {
            product->itemQty += delta.qty;
            moved = true;
        }
    }
    if (moved)
        app.catalogue.notifyChanged();
}

} // namespace LineReturns
