#pragma once

#include "core/models/json_support.h"
#include "core/models/list_check.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <span>

// The codec members the sales and purchase lines share, given to each line
// type through its field table (Line::fields()). Only declared here: the
// bodies need the JSON library and are built once per line type, in the
// type's own .cpp through stored_line_codec.h.

// A line that is only ever written: a basket line.
template <typename Line>
class WrittenLine {
public:
    Json toJson() const;
    static Json encodeToJson(const QList<Line> &records);
    static QString listToText(const QList<Line> &records);

    bool operator==(const WrittenLine &) const = default;
};

// A line of a stored history, read and written in its own layout and made
// from a line of its basket (`BasketLine`), whose layout it reads too.
template <typename Line, typename BasketLine>
class HistoryLine : public WrittenLine<Line> {
public:
    static Result<Line> fromJson(const Json &object);
    // The rules of the one-pass read, from the field table.
    static std::span<const ListCheck::Rule> memberRules();

    static Result<QList<Line>> listFromText(const std::optional<QString> &storedText);
    static Result<QList<Line>> listFromLiteral(const std::optional<QList<QByteArray>> &literal);

    // The history line of a basket line: every member the two share copied,
    // not yet returned.
    static Line fromCartLine(const BasketLine &line);

    // What appending a basket to a stored history text gives: the new text and
    // the history a reader of it gets back. A key that is absent or holds ""
    // takes the basket in its own layout; otherwise the stored history is
    // read, the basket appended as history lines and the whole list written
    // in the history layout. An unreadable stored text fails, so it is never
    // replaced; `listName` names the list in that failure.
    struct Appended {
        QString text;
        QList<Line> lines;
    };
    static Result<Appended> appendToStoredText(const std::optional<QString> &storedText,
                                               const QList<BasketLine> &basket, const char *listName);

    bool operator==(const HistoryLine &) const = default;
};
