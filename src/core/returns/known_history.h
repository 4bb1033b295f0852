#pragma once

#include "core/models/list_check.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/returns/stored_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// What this process knows of a stored history ("sales", "purchase") from the
// last time it read or wrote it: where each line lies in the text, with its
// date, and the lines themselves once a return has decoded them. A history
// runs to tens of megabytes; a purchase spliced in, a return cut out and a
// sale appended keep what is known up to date, so none of them reads the
// whole text again. Known only for a text in its writer's layout, and only
// for the generation it was made on: any other text is read again.
//
// The member that dates a line of a history, by which the lines are indexed.
template <typename Line>
struct DatedBy;
template <>
struct DatedBy<SalesModel> {
    static constexpr const char *member = "sales_date";
    static const QString &of(const SalesModel &line) { return line.salesDate; }
};
template <>
struct DatedBy<PurchaseModel> {
    static constexpr const char *member = "purchase_date";
    static const QString &of(const PurchaseModel &line) { return line.purchaseDate; }
};

template <typename Line>
class KnownHistory {
public:
    struct State {
        quint64 generation = 0;
        ListCheck::Layout layout; // each element keyed by its date
        // The lines in stored order, once decoded.
        std::optional<QList<Line>> lines;
    };

    // What is known of the stored text of `generation`, taken out to be
    // changed (remember() puts it back); read when not known. Nothing for a
    // text not in its writer's layout (or absent).
    static std::optional<State> take(quint64 generation, const std::optional<QList<QByteArray>> &literal)
    {
        if (generation == 0 || !literal)
            return std::nullopt;
        if (std::optional<State> known = take(generation))
            return known;
        std::optional<ListCheck::Layout> layout =
            ListCheck::layoutOf(*literal, Line::memberRules(), DatedBy<Line>::member);
        if (!layout)
            return std::nullopt;
        return State{generation, std::move(*layout), std::nullopt};
    }

    // As take(), with the lines decoded too (in the same pass when the text
    // is read).
    static std::optional<State> takeWithLines(quint64 generation, const std::optional<QList<QByteArray>> &literal)
    {
        if (generation == 0 || !literal)
            return std::nullopt;
        if (std::optional<State> known = take(generation)) {
            if (known->lines)
                return known;
            // Where the lines lie is known already (read ahead, or left by a
            // sale or a purchase): only the lines are read.
            ListCheck::RecordSink<Line> sink(Line::fields());
            if (ListCheck::decode(*literal, Line::memberRules(), sink)) {
                QList<Line> lines = sink.take();
                if (lines.size() == known->layout.elements.size()) {
                    known->lines = std::move(lines);
                    return known;
                }
            }
        }
        ListCheck::RecordSink<Line> sink(Line::fields());
        std::optional<ListCheck::Layout> layout =
            ListCheck::layoutOf(*literal, Line::memberRules(), DatedBy<Line>::member, &sink);
        if (!layout)
            return std::nullopt;
        return State{generation, std::move(*layout), sink.take()};
    }

    // Reads where each line of the stored text of `key` lies, ahead of the
    // first operation that needs it (at start, off the UI thread), so that
    // the first purchase is spliced in without reading the text and the
    // first return reads only the lines. Holds only for the generation read:
    // a text written meanwhile is newer and read again. False when the text
    // is absent or not in its writer's layout.
    static bool readAhead(const QString &key)
    {
        // The generation is read before the text: a text written in between
        // has a newer one, which what is read here never stands for.
        const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
        if (!generation || *generation == 0 || knows(*generation))
            return generation && *generation != 0;
        const auto literal = SharedPreferencesHelper::getLiteral(key);
        if (!literal)
            return false;
        std::optional<ListCheck::Layout> layout =
            literal->has_value() ? ListCheck::layoutOf(**literal, Line::memberRules(), DatedBy<Line>::member)
                                 : std::nullopt;
        if (!layout)
            return false;
        // Kept until the history is next written: no room to grow into.
        layout->elements.squeeze();
        remember(State{*generation, std::move(*layout), std::nullopt});
        return true;
    }

    // The stored text of `key` with its generation. The generation is read
    // first: a text written in between is newer than the generation given
    // with it, so lines read from it are never taken for a later text.
    static Result<StoredHistoryText> readStored(const QString &key)
    {
        const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
        if (!generation)
            return Result<StoredHistoryText>::failure(generation.error());
        auto literal = SharedPreferencesHelper::getLiteral(key);
        if (!literal)
            return Result<StoredHistoryText>::failure(literal.error());
        return StoredHistoryText{*generation, std::move(*literal)};
    }

    // The lines of a text read so, in stored order, as Line::listFromLiteral
    // gives them. Where each lies is remembered on the way for the text's
    // generation, so that a return made from these lines finds its own
    // without decoding the history again.
    static Result<QList<Line>> decodeRemembering(const StoredHistoryText &stored)
    {
        if (stored.generation != 0 && stored.literal && !knows(stored.generation)) {
            ListCheck::RecordSink<Line> sink(Line::fields());
            std::optional<ListCheck::Layout> layout =
                ListCheck::layoutOf(*stored.literal, Line::memberRules(), DatedBy<Line>::member, &sink);
            if (layout) {
                layout->elements.squeeze();
                remember(State{stored.generation, std::move(*layout), std::nullopt});
                return sink.take();
            }
        }
        return Line::listFromLiteral(stored.literal);
    }

    // The stored line equal to each of `selected`, in its order, the first not
    // yet taken: marked in the result, one per element of the layout; nothing
    // when one of them is not stored. Only the lines of a selected line's date
    // are read, not the history.
    static std::optional<std::vector<char>> locate(const State &state, const QList<QByteArray> &literal,
                                                   const QList<Line> &selected)
    {
        const QList<ListCheck::Element> &elements = state.layout.elements;
        std::vector<char> taken(size_t(elements.size()), 0);
        // A date shared by several selected lines is read once.
        QHash<qsizetype, Line> read;
        for (const Line &wanted : selected) {
            const QByteArray date = DatedBy<Line>::of(wanted).toUtf8();
            bool found = false;
            for (qsizetype i = 0; i < elements.size() && !found; ++i) {
                if (taken[size_t(i)] || elements.at(i).key != date)
                    continue;
                auto it = read.constFind(i);
                if (it == read.constEnd()) {
                    Result<Line> line = lineAt(literal, elements.at(i));
                    if (!line)
                        return std::nullopt;
                    it = read.insert(i, std::move(*line));
                }
                if (*it == wanted) {
                    taken[size_t(i)] = 1;
                    found = true;
                }
            }
            if (!found)
                return std::nullopt;
        }
        return taken;
    }

    // What is known of the text of `generation`, taken out without reading it.
    static std::optional<State> take(quint64 generation)
    {
        Shared &s = shared();
        QMutexLocker locker(&s.lock);
        if (generation == 0 || s.state.generation != generation)
            return std::nullopt;
        std::optional<State> out(std::move(s.state));
        s.state = State();
        return out;
    }

    // Whether the text of `generation` is known to be in its writer's layout.
    static bool knows(quint64 generation)
    {
        Shared &s = shared();
        QMutexLocker locker(&s.lock);
        return generation != 0 && s.state.generation == generation;
    }

    static void remember(State state)
    {
        Shared &s = shared();
        QMutexLocker locker(&s.lock);
        // Generations only grow: what is known of a newer text is kept.
        if (state.generation >= s.state.generation)
            s.state = std::move(state);
    }

    static void forget()
    {
        Shared &s = shared();
        QMutexLocker locker(&s.lock);
        s.state = State();
    }

    // A line as the history stores it: its compact JSON object.
    static QByteArray elementBytes(const Line &line)
    {
        const std::string dumped = line.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
        return QByteArray(dumped.data(), qsizetype(dumped.size()));
    }

    // `lines` put in before the element `at` (at the end for the element
    // count), their bytes being `bytes`: the state after such an edit of the
    // text, which gets `generation`.
    static State inserted(State state, qsizetype at, const QList<Line> &lines, const QList<QByteArray> &bytes,
                          quint64 generation)
    {
        QList<ListCheck::Element> &elements = state.layout.elements;
        const bool atEnd = at >= elements.size();
        // The end of a list takes its lines after a comma (none in an empty
        // list); the lines before an element carry the comma after them.
        qsizetype text = atEnd ? state.layout.close.text : elements.at(at).from;
        qsizetype literal = atEnd ? state.layout.close.literal : elements.at(at).literalFrom;
        if (atEnd && !elements.isEmpty())
            ++text, ++literal;
        QList<ListCheck::Element> added;
        added.reserve(bytes.size());
        qsizetype textShift = 0;
        qsizetype literalShift = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            ListCheck::Element e;
            e.from = text;
            e.length = bytes.at(i).size();
            e.literalFrom = literal;
            e.literalLength = escapedSize(bytes.at(i));
            e.key = DatedBy<Line>::of(lines.at(i)).toUtf8();
            text += e.length + 1;
            literal += e.literalLength + 1;
            textShift += e.length + 1;
            literalShift += e.literalLength + 1;
            added.append(std::move(e));
        }
        if (atEnd && elements.isEmpty() && !bytes.isEmpty())
            --textShift, --literalShift; // no comma anywhere
        const qsizetype where = std::min(at, elements.size());
        for (qsizetype i = where; i < elements.size(); ++i) {
            elements[i].from += textShift;
            elements[i].literalFrom += literalShift;
        }
        state.layout.close.text += textShift;
        state.layout.close.literal += literalShift;
        elements.insert(where, added.size(), ListCheck::Element());
        std::move(added.begin(), added.end(), elements.begin() + where);
        if (state.lines) {
            // Kept as a reader gets them back from their bytes (a text with
            // a byte order mark, say, reads back without it).
            QList<Line> read;
            read.reserve(bytes.size());
            for (const QByteArray &b : bytes) {
                const Result<Json> json = BoundedJson::parse(b);
                Result<Line> line = json ? Line::fromJson(*json) : Result<Line>::failure(json.error());
                if (!line)
                    break;
                read.append(std::move(*line));
            }
            if (read.size() == bytes.size()) {
                const qsizetype at = std::min(where, state.lines->size());
                state.lines->insert(at, read.size(), Line());
                std::move(read.begin(), read.end(), state.lines->begin() + at);
            } else {
                state.lines.reset();
            }
        }
        state.generation = generation;
        return state;
    }

    // The edit that takes the elements marked in `taken` out of the text,
    // commas included (as ListCheck::cutOut), and the state after it, the
    // text then getting `generation`.
    static std::pair<QList<StoreTextEdit::Replace>, State> cut(State state, const std::vector<char> &taken,
                                                               quint64 generation)
    {
        // A run of taken lines goes with the separator after it, or, at the
        // end of the list, with the one before it.
        const QList<ListCheck::Element> &elements = state.layout.elements;
        const qsizetype n = elements.size();
        QList<StoreTextEdit::Replace> cuts;
        QList<ListCheck::Element> kept;
        kept.reserve(n);
        std::optional<QList<Line>> lines;
        if (state.lines)
            lines.emplace().reserve(state.lines->size());
        qsizetype textShift = 0;
        qsizetype literalShift = 0;
        for (qsizetype i = 0; i < n;) {
            if (!taken[size_t(i)]) {
                ListCheck::Element e = elements.at(i);
                e.from -= textShift;
                e.literalFrom -= literalShift;
                kept.append(std::move(e));
                if (lines)
                    lines->append(state.lines->at(i));
                ++i;
                continue;
            }
            qsizetype last = i;
            while (last + 1 < n && taken[size_t(last + 1)])
                ++last;
            const ListCheck::Element &a = elements.at(i);
            const ListCheck::Element &z = elements.at(last);
            qsizetype text = 0, textEnd = 0, literal = 0, literalEnd = 0;
            if (last + 1 < n) {
                const ListCheck::Element &next = elements.at(last + 1);
                text = a.from, textEnd = next.from;
                literal = a.literalFrom, literalEnd = next.literalFrom;
            } else if (i > 0) {
                const ListCheck::Element &before = elements.at(i - 1);
                text = before.from + before.length, textEnd = z.from + z.length;
                literal = before.literalFrom + before.literalLength, literalEnd = z.literalFrom + z.literalLength;
            } else {
                text = a.from, textEnd = z.from + z.length;
                literal = a.literalFrom, literalEnd = z.literalFrom + z.literalLength;
            }
            cuts.append({text, textEnd - text, {}, literal, literalEnd - literal});
            textShift += textEnd - text;
            literalShift += literalEnd - literal;
            i = last + 1;
        }
        state.layout.close.text -= textShift;
        state.layout.close.literal -= literalShift;
        state.layout.elements = std::move(kept);
        state.lines = std::move(lines);
        state.generation = generation;
        return {cuts, std::move(state)};
    }

    // The stored line an element holds, read from its bytes alone.
    static Result<Line> lineAt(const QList<QByteArray> &literal, const ListCheck::Element &element)
    {
        const Result<Json> json = ListCheck::elementValue(literal, element);
        if (!json)
            return Result<Line>::failure(json.error());
        return Line::fromJson(*json);
    }

private:
    struct Shared {
        QMutex lock;
        State state;
    };
    static Shared &shared()
    {
        static Shared s;
        return s;
    }

    static qsizetype escapedSize(const QByteArray &bytes)
    {
        QByteArray escaped;
        appendJsonString(escaped, bytes);
        return escaped.size() - 2;
    }
};
