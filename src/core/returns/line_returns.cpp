#include "core/returns/line_returns.h"

#include "core/global/global_values.h"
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
        return changedMessage;
    case Failure::WriteFailed:
        return {"LineReturns", QT_TRANSLATE_NOOP("LineReturns", "NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

QList<StoreTextEdit::Replace> cutOut(const QList<ListCheck::Element> &elements, const std::vector<char> &taken)
{
    // A run of taken lines goes with the separator after it, or, at the end
    // of the list, with the one before it: no comma is left standing alone.
    QList<StoreTextEdit::Replace> cuts;
    const qsizetype n = elements.size();
    const auto endOf = [&elements](qsizetype i) { return elements.at(i).from + elements.at(i).length; };
    for (qsizetype i = 0; i < n;) {
        if (!taken[size_t(i)]) {
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < n && taken[size_t(last + 1)])
            ++last;
        StoreTextEdit::Replace cut;
        if (last + 1 < n)
            cut.from = elements.at(i).from, cut.length = elements.at(last + 1).from - cut.from;
        else if (i > 0)
            cut.from = endOf(i - 1), cut.length = endOf(last) - cut.from;
        else
            cut.from = elements.at(0).from, cut.length = endOf(last) - cut.from;
        cuts.append(cut);
        i = last + 1;
    }
    return cuts;
}

Outcome failed(const char *operation, Failure failure, const QString &detail)
{
    DebugLog::write(QLatin1String(operation) + QStringLiteral(" error: ") + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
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

void moveShownStock(const QList<StockDeltas::Delta> &deltas)
{
    AppData &app = appData();
    QHash<QString, ProductRef> firstOf;
    for (auto it = app.catalogue.products.crbegin(); it != app.catalogue.products.crend(); ++it) {
        if (*it)
            firstOf.insert((*it)->barcode, *it);
    }
    bool moved = false;
    for (const StockDeltas::Delta &delta : deltas) {
        if (const ProductRef product = firstOf.value(delta.barcode)) {
            product->itemQty += delta.qty;
            moved = true;
        }
    }
    if (moved)
        app.catalogue.notifyChanged();
}

} // namespace LineReturns
