#pragma once

#include "core/catalogue/stock_deltas.h"
#include "core/l10n/local_text.h"
#include "core/models/list_check.h"
#include "core/returns/known_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// Taking stored lines back, shared by the sales and the purchase returns.
//
// A return reads and parses the history, the list of returns and "products"
// first, and then writes all three in ONE store write: after a crash every
// line is in exactly one of the two lists and the stock matches. A list that
// cannot be read refuses the return, so it is never overwritten.
namespace LineReturns {

enum class Failure {
    None,
    NothingSelected,
    // A stored list cannot be read; nothing written.
    Unreadable,
    // A selected line is no longer stored (the history changed since it was
    // loaded); nothing written.
    Changed,
    // The password prompt's entry is not the logged-in admin's.
    WrongPassword,
    // The store refused the write; nothing changed.
    WriteFailed,
};

struct Outcome {
    Failure failure = Failure::None;
    QString detail; // for the debug log
    // The red toast of Changed, which names what changed.
    LocalText changedMessage;

    bool ok() const { return failure == Failure::None; }
    // The red toast of a failure; empty on success and for a wrong password
    // (the prompt says so under its field).
    LocalText message() const;
};

template <typename Line>
struct LinesOutcome : Outcome {
    LinesOutcome() = default;
    LinesOutcome(const Outcome &outcome) : Outcome(outcome) {}

    // After a return: the history as now stored and the returned lines as
    // appended. Left empty when the return was made from the shown history
    // (cutFromShown).
    QList<Line> remaining;
    // The history as now stored is the shown lines less the selected ones
    // (one equal line each): the list takes them out of what it shows, which
    // costs no decode of the history.
    bool cutFromShown = false;
    // The generation of the history as now stored, where the return cut it
    // (0 when not known): the list's lines, once updated, are of it.
    quint64 historyGeneration = 0;
    QList<Line> returned;
    // The whole list of returns as now stored.
    QList<Line> allReturns;
    // How the stored stock moved, for the catalogue on screen (moveShownStock).
    QList<StockDeltas::Delta> stockMoves;
};

// The history as a list on screen read it: every stored line, in the list's
// order, and the generation of the text it was read from (0: not known).
template <typename Line>
struct ShownHistory {
    QList<Line> lines;
    quint64 generation = 0;
};

// What differs between the sales and the purchase side.
template <typename Line>
struct Setup {
    const char *operation;  // for the debug log, "_returnSales"
    const char *historyKey; // "sales"
    const char *returnKey;  // "sales_return"
    // +1 when a returned line's quantity goes back into stock, -1 when it leaves.
    double stockSign = 1.0;
    QString Line::*returnDate;
    LocalText changedMessage;
    // The order the history is given back in after the return, "a comes
    // before b"; the stored order when empty. The stored text keeps its order.
    std::function<bool(const Line &a, const Line &b)> storedOrder;
};

Outcome failed(const char *operation, Failure failure, const QString &detail);

// Emptying a list behind the admin's password, in two halves: the password
// checked against the login, on the UI thread (WrongPassword unless
// `typedPassword` is the logged-in admin's); then the store's part, which
// writes "" under `key`, touches nothing but the store and may run off the UI
// thread (StoreJob).
Outcome checkClearPassword(const QString &typedPassword);
Outcome storeCleared(const char *operation, const char *key);
// Then, on the UI thread, once it is stored: the lists on screen emptied and
// their change told once.
void tellListsChanged();
template <typename... Lists>
void showCleared(const Outcome &outcome, Lists &...lists)
{
    if (!outcome.ok())
        return;
    (lists.clear(), ...);
    tellListsChanged();
}

// The catalogue on screen moves as the store did, so the product list and the
// sales drawer show the new stock while an open basket keeps its own moves.
void moveShownStock(const QList<StockDeltas::Delta> &deltas);

// Returns `selected` (the lines as loaded, in the order picked). `stamped`
// holds the same lines with the time each was picked: the first return ever
// stores those, later ones stamp every line with `now`. Each selected line
// takes away exactly one stored line equal to it (two equal lines selected
// take two), and moves the stored stock of the first product with its barcode
// by its quantity (a product that is gone is skipped). Touches the store only,
// so it may run off the UI thread: the catalogue in memory (moveShownStock
// with the outcome's stockMoves) and AppData's lists are the caller's. With
// `shown` read from the history as stored, the selected lines are found by
// their date and cut out without decoding the rest (cutFromShown).
template <typename Line>
LinesOutcome<Line> returnLines(const Setup<Line> &setup, const QList<Line> &selected, const QList<Line> &stamped,
                               const QDateTime &now, const ShownHistory<Line> &shown = {})
{
    using Out = LinesOutcome<Line>;
    const char *op = setup.operation;
    if (selected.isEmpty() || stamped.size() != selected.size())
        return Out(failed(op, Failure::NothingSelected, QStringLiteral("no line is selected")));

    // Everything that will be written is read and parsed before anything is.
    const auto readList = [](const QString &key, bool *empty) -> Result<QList<Line>> {
        const auto stored = SharedPreferencesHelper::getLiteral(key);
        if (!stored)
            return Result<QList<Line>>::failure(stored.error());
        if (empty) {
            qsizetype size = 0;
            for (const QByteArray &piece : stored->value_or(QList<QByteArray>()))
                size += piece.size();
            *empty = size <= 2; // absent, or the literal ""
        }
        auto parsed = Line::listFromLiteral(*stored);
        if (!parsed)
            return Result<QList<Line>>::failure(key + QStringLiteral(" cannot be read: ") + parsed.error());
        return parsed;
    };
    const QString historyKey = QLatin1String(setup.historyKey);
    const QString returnKey = QLatin1String(setup.returnKey);

    // The history is read with where each line lies in its stored text, so
    // that the lines taken back are cut out of it rather than the whole
    // history written again. What a return, a sale or a purchase of this
    // process left known is taken as it stands; otherwise the text is read
    // once and kept known.
    const Result<quint64> historyGeneration = SharedPreferencesHelper::textGeneration(historyKey);
    const auto historyLiteral = SharedPreferencesHelper::getLiteral(historyKey);
    if (!historyGeneration || !historyLiteral)
        return Out(
            failed(op, Failure::Unreadable, historyGeneration ? historyLiteral.error() : historyGeneration.error()));
    using Known = KnownHistory<Line>;
    // Taken out, so that the lines are changed in place; put back once written.
    std::optional<typename Known::State> known;
    std::vector<char> taken;
    bool cutFromShown = false;
    if (shown.generation != 0 && shown.generation == *historyGeneration && *historyLiteral) {
        known = Known::take(*historyGeneration, *historyLiteral);
        if (known && !known->lines) {
            if (auto located = Known::locate(*known, **historyLiteral, selected)) {
                taken = std::move(*located);
                cutFromShown = true;
            }
        }
        if (!cutFromShown && known) {
            // A selected line not found by its date: the full read below
            // tells whether it is gone.
            Known::remember(std::move(*known));
            known.reset();
        }
    }
    QList<Line> stored;
    QList<ListCheck::Element> elements;
    if (!cutFromShown)
        known = Known::takeWithLines(*historyGeneration, *historyLiteral);
    bool cuttable = known.has_value();
    if (cutFromShown) {
        // The lines are found: nothing more of the history is read.
    } else if (known) {
        stored = std::move(*known->lines);
        known->lines.reset();
    } else if (*historyGeneration != 0 && *historyLiteral) {
        ListCheck::RecordSink<Line> sink(Line::fields());
        cuttable = ListCheck::decode(**historyLiteral, Line::memberRules(), sink, &elements);
        if (cuttable)
            stored = sink.take();
    }
    if (!cuttable) {
        Result<QList<Line>> history = readList(historyKey, nullptr);
        if (!history)
            return Out(failed(op, Failure::Unreadable, history.error()));
        stored = std::move(*history);
    }
    bool noReturnsYet = true;
    Result<QList<Line>> returns = readList(returnKey, &noReturnsYet);
    if (!returns)
        return Out(failed(op, Failure::Unreadable, returns.error()));
    const Result<quint64> returnGeneration = SharedPreferencesHelper::textGeneration(returnKey);
    if (!returnGeneration)
        return Out(failed(op, Failure::Unreadable, returnGeneration.error()));

    if (!cutFromShown) {
        taken.assign(size_t(stored.size()), 0);
        for (const Line &line : selected) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < stored.size(); ++i) {
                if (!taken[size_t(i)] && stored.at(i) == line) {
                    found = i;
                    break;
                }
            }
            if (found < 0) {
                Out out(failed(op, Failure::Changed, QStringLiteral("a selected line is no longer stored")));
                out.changedMessage = setup.changedMessage;
                return out;
            }
            taken[size_t(found)] = 1;
        }
    }
    QList<Line> remaining = std::move(stored);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < remaining.size(); ++i) {
        if (taken[size_t(i)])
            continue;
        if (kept != i)
            remaining[kept] = std::move(remaining[i]);
        ++kept;
    }
    remaining.resize(kept);

    QList<Line> appended;
    if (noReturnsYet) {
        appended = stamped;
    } else {
        appended = selected;
        const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (Line &line : appended)
            line.*(setup.returnDate) = stamp;
    }
    QList<Line> allReturns = std::move(*returns);
    allReturns.append(appended);

    const QList<StockDeltas::Delta> deltas = StockDeltas::ofLines(selected, setup.stockSign);
    const auto stock = StockDeltas::storedChange(deltas);
    if (!stock)
        return Out(failed(op, Failure::Unreadable, stock.error()));

    // The lines are cut out where they lie, whatever the order of the rest:
    // the readers sort the history themselves.
    std::optional<typename Known::State> after;
    QList<SharedPreferencesHelper::Change> changes;
    if (cuttable) {
        StoreTextEdit cut;
        cut.basedOn = *historyGeneration;
        cut.result = SharedPreferencesHelper::newGeneration();
        if (known) {
            auto [cuts, state] = Known::cut(std::move(*known), taken, cut.result);
            cut.replaced = std::move(cuts);
            if (!cutFromShown)
                state.lines = remaining;
            after = std::move(state);
        } else {
            cut.replaced = ListCheck::cutOut(elements, taken);
        }
        changes.append({historyKey, std::nullopt, std::move(cut)});
    } else {
        changes.append({historyKey, StoreValue(Line::listToText(remaining))});
    }
    if (stock->has_value())
        changes.append(**stock);
    if (!noReturnsYet && *returnGeneration != 0) {
        StoreTextEdit added;
        added.basedOn = *returnGeneration;
        added.result = SharedPreferencesHelper::newGeneration();
        added.appendedElements = Line::listToText(appended).toUtf8();
        changes.append({returnKey, std::nullopt, std::move(added)});
    } else {
        changes.append({returnKey, StoreValue(Line::listToText(allReturns))});
    }
    const quint64 historyWritten = cuttable ? changes.constFirst().edit->result : 0;
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return Out(failed(op, Failure::WriteFailed, written.error()));
    if (after)
        Known::remember(std::move(*after));

    if (setup.storedOrder && !std::is_sorted(remaining.cbegin(), remaining.cend(), setup.storedOrder))
        std::stable_sort(remaining.begin(), remaining.end(), setup.storedOrder);
    Out outcome;
    outcome.stockMoves = deltas;
    outcome.remaining = std::move(remaining);
    outcome.cutFromShown = cutFromShown;
    outcome.historyGeneration = historyWritten;
    outcome.returned = std::move(appended);
    outcome.allReturns = std::move(allReturns);
    return outcome;
}

} // namespace LineReturns

namespace LineReturns {

// A side's returns and clearings, over a description of the side: its line
// type (`Line`), its return's `setup()`, the debug-log names of its two
// clearings (`clearHistoryOperation`, `clearReturnsOperation`) and what
// AppData's lists take after a return (`keepReturned`) and after each
// clearing (`historyCleared`, `returnsCleared`).
template <typename Side>
struct SideReturns {
    using Line = typename Side::Line;
    using Failure = LineReturns::Failure;
    using Outcome = LinesOutcome<Line>;

    // Returns `selected` (the lines as loaded, in the order picked). `stamped`
    // holds the same lines with the time each was picked: the first return
    // ever stores those, later ones stamp every line with `now`. Each selected
    // line takes away exactly one stored line equal to it, so another line of
    // the same barcode stays; the stored stock of the first product with its
    // barcode moves by its quantity in the side's direction (a product that is
    // gone is skipped). On success the catalogue in memory moves the same
    // way, with an open basket's own moves kept, and AppData's lists take what
    // was stored.
    static Outcome returnLines(const QList<Line> &selected, const QList<Line> &stamped, const QDateTime &now)
    {
        Outcome outcome = storeReturn(selected, stamped, now);
        showReturned(outcome);
        return outcome;
    }

    // returnLines in its two halves: the store's part, which touches nothing
    // but the store and may run off the UI thread (StoreJob), and what follows
    // it on the UI thread, the catalogue and AppData's lists (nothing after a
    // failure). With `shown`, the list's lines read from the history as
    // stored, the lines are cut out without decoding the history.
    static Outcome storeReturn(const QList<Line> &selected, const QList<Line> &stamped, const QDateTime &now,
                               const ShownHistory<Line> &shown = {})
    {
        return LineReturns::returnLines(Side::setup(), selected, stamped, now, shown);
    }
    static void showReturned(const Outcome &outcome)
    {
        if (!outcome.ok())
            return;
        moveShownStock(outcome.stockMoves);
        Side::keepReturned(outcome);
        tellListsChanged();
    }

    // Writes "" to the history when `typedPassword` is the logged-in admin's;
    // the returns, the stock and the numbering stay.
    static Outcome clearHistory(const QString &typedPassword)
    {
        return clearNow(typedPassword, &storeHistoryCleared, &showHistoryCleared);
    }
    // Writes "" to the returns the same way; stock stays as returns left it.
    static Outcome clearReturns(const QString &typedPassword)
    {
        return clearNow(typedPassword, &storeReturnsCleared, &showReturnsCleared);
    }

    // The clearings in their halves, as the return: once the password passed
    // checkClearPassword, the store's part, which may run off the UI thread
    // (StoreJob), then AppData's lists on the UI thread (nothing after a
    // failure).
    static Outcome storeHistoryCleared() { return storeCleared(Side::clearHistoryOperation, Side::setup().historyKey); }
    static void showHistoryCleared(const Outcome &outcome) { Side::historyCleared(outcome); }
    static Outcome storeReturnsCleared() { return storeCleared(Side::clearReturnsOperation, Side::setup().returnKey); }
    static void showReturnsCleared(const Outcome &outcome) { Side::returnsCleared(outcome); }

private:
    static Outcome clearNow(const QString &typedPassword, Outcome (*store)(), void (*show)(const Outcome &))
    {
        Outcome outcome = checkClearPassword(typedPassword);
        if (outcome.ok())
            outcome = store();
        show(outcome);
        return outcome;
    }
};

} // namespace LineReturns
