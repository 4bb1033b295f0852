/*
 * Bodies of the codec members shared by written and history lines; each delegates to RecordFields
 * or the JSON list helpers, which work from the line type's field table. WrittenLine casts itself
 * to the concrete Line to write it, and HistoryLine adds reading, copying from a basket line and
 * appending a basket to stored history text. appendToStoredText joins these in order: it reads the
 * stored history with listFromText, converts each basket line with fromCartLine, then writes the
 * merged list with listToText.
 */
#pragma once

// The bodies of the codec members in stored_line.h. Only the .cpp of a line
// type includes this, and instantiates them there for its type.
#include "core/models/json_lists.h"
#include "core/models/record_fields.h"
#include "core/models/stored_line.h"

template <typename Line>
Json WrittenLine<Line>::toJson() const
{
    // The cast relies on Line deriving from WrittenLine<Line>; Line's field table, not this base,
    // decides which members are written.
    return RecordFields::write(static_cast<const Line &>(*this));
}

template <typename Line>
Json WrittenLine<Line>::encodeToJson(const QList<Line> &records)
{
    return encodeList(records);
}

template <typename Line>
QString WrittenLine<Line>::listToText(const QList<Line> &records)
{
    return encodeJsonText(encodeToJson(records));
}

template <typename Line, typename BasketLine>
Result<Line> HistoryLine<Line, BasketLine>::fromJson(const Json &object)
{
    return RecordFields::read<Line>(object);
}

template <typename Line, typename BasketLine>
std::span<const ListCheck::Rule> HistoryLine<Line, BasketLine>::memberRules()
{
    // Built once per Line type, on the first call; the span points into this static vector, which
    // lives until the program ends, so a caller may keep it.
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(Line::fields());
    return rules;
}

template <typename Line, typename BasketLine>
Result<QList<Line>> HistoryLine<Line, BasketLine>::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<Line>(storedText);
}

template <typename Line, typename BasketLine>
Result<QList<Line>> HistoryLine<Line, BasketLine>::listFromLiteral(const std::optional<QList<QByteArray>> &literal)
{
    return decodeStoredLiteral<Line>(literal);
}

template <typename Line, typename BasketLine>
Line HistoryLine<Line, BasketLine>::fromCartLine(const BasketLine &line)
{
    return RecordFields::copied<Line>(line);
}

template <typename Line, typename BasketLine>
auto HistoryLine<Line, BasketLine>::appendToStoredText(const std::optional<QString> &storedText,
                                                       const QList<BasketLine> &basket, const char *listName)
    -> Result<Appended>
{
    Appended stored;
    // An absent key and "" both take this branch, so an empty text is never parsed.
    if (!storedText || storedText->isEmpty()) {
        // The first basket keeps its own layout; its history lines are what
        // any reader of that text gets back.
        stored.text = BasketLine::listToText(basket);
        stored.lines.reserve(basket.size());
        for (const BasketLine &line : basket)
            stored.lines.append(fromCartLine(line));
        return stored;
    }

    Result<QList<Line>> history = listFromText(storedText);
    // Only the error comes back, so the caller has no new text to write and the unreadable stored
    // text stays as it is.
    if (!history)
        return Result<Appended>::failure(
            QStringLiteral("the stored %1 cannot be read: %2").arg(QLatin1String(listName), history.error()));
    stored.lines = std::move(history).value();
    stored.lines.reserve(stored.lines.size() + basket.size());
    for (const BasketLine &line : basket)
        stored.lines.append(fromCartLine(line));
    // Written from the whole list, so earlier lines, even ones first stored in the basket layout,
    // are rewritten in the history layout; e.g. 3 stored lines plus a basket of 2 give 5 history
    // lines.
    stored.text = Line::listToText(stored.lines);
    return stored;
}
