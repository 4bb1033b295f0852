#pragma once

#include "core/l10n/local_text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

// One column of a record list as its table shows it: the name (a source text
// of the list's translation context), the width in pixels, how it takes its
// width and whether its text keeps to the leading edge.
struct RecordColumn {
    enum class Fit {
        Whole,  // dates, figures, codes: never cut
        Elide,  // free texts
        Stretch // the name column, which takes the width the others leave
    };

    const char *name = nullptr;
    int width = 0;
    Fit fit = Fit::Whole;
    bool leading = false;
    // The cell carries the receipt icon and opens its invoice.
    bool receipt = false;
};

// The columns of one list, in the order of its Column enum; the totals strip's
// labels are such a table too (their widths unused).
class RecordColumns {
public:
    template <std::size_t N>
    constexpr RecordColumns(const char *context, const RecordColumn (&columns)[N])
        : m_context(context), m_columns(columns)
    {
    }

    int count() const { return int(m_columns.size()); }
    const RecordColumn &at(int column) const { return m_columns[std::size_t(column)]; }
    LocalText header(int column) const { return {m_context, at(column).name}; }
    // English over Arabic in one text, as the header cells show it in either language.
    QString headerText(int column) const;
    int width(int column) const { return at(column).width; }
    // Every header in the installed language.
    QStringList labels() const;

    // Both forms of a text, English over Arabic, whatever language is installed.
    static QString bothForms(const LocalText &text);

private:
    const char *m_context;
    std::span<const RecordColumn> m_columns;
};

// The texts of `count` columns, in order.
template <typename Text>
QStringList columnTexts(int count, Text text)
{
    QStringList texts;
    texts.reserve(count);
    for (int c = 0; c < count; ++c)
        texts.append(text(c));
    return texts;
}

// A shown row's cell through the list's own static cellText(line, column);
// "" for a row out of range.
template <typename List>
QString shownCell(const List &list, int row, typename List::Column column)
{
    if (row < 0 || row >= list.shownCount())
        return QString();
    return List::cellText(list.shownLine(row), column);
}

// The values under a list's totals strip through its own static
// totalText(totals, column), in the strip's order.
template <typename List>
QStringList totalTextsOf(const List &list)
{
    return columnTexts(List::totalColumnCount,
                       [&list](int c) { return List::totalText(list.totals(), typename List::TotalColumn(c)); });
}

// A list of stored records as a table shows it: the shown lines, numbered
// from the bottom up, their cells and the totals strip beneath. The one table
// model of the record lists works through this interface only.
class RecordList {
public:
    // The tables outlive the list (each list's are constants of its own).
    RecordList(const RecordColumns &columns, const RecordColumns &totalColumns)
        : m_columns(columns), m_totalColumns(totalColumns)
    {
    }
    virtual ~RecordList() = default;

    const RecordColumns &columns() const { return m_columns; }
    // The labels of the totals strip.
    const RecordColumns &totalColumns() const { return m_totalColumns; }
    virtual qsizetype shownCount() const = 0;
    // The row header's number: the newest line carries the highest.
    qsizetype rowNumber(int row) const { return shownCount() - row; }
    // The text of one cell; "" for a row out of range.
    virtual QString cellAt(int row, int column) const = 0;
    // The values under the totals strip, in its order.
    virtual QStringList totalTexts() const = 0;

private:
    const RecordColumns &m_columns;
    const RecordColumns &m_totalColumns;
};

// The cells and totals texts of a list whose cells come from its own static
// cellText(line, column): such a list derives from RecordListOf<itself, Base>,
// Base a RecordList, and gives cellText, totalText, shownLine and totals.
template <typename List, typename Base>
class RecordListOf : public Base {
public:
    using Base::Base;

    // The shown row's cell; "" for a row out of range.
    template <typename Column>
    QString shownCellText(int row, Column column) const
    {
        return shownCell(list(), row, column);
    }
    QString cellAt(int row, int column) const override { return shownCell(list(), row, typename List::Column(column)); }
    QStringList totalTexts() const override { return totalTextsOf(list()); }

private:
    const List &list() const { return static_cast<const List &>(*this); }
};
