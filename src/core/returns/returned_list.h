#pragma once

#include "core/records/record_list.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

// A list of returned lines without its window, as the returned-items and the
// purchase-return screens show it: the stored returns newest first and a
// typed search over them. The screen works through this interface only;
// ReturnedLines below keeps the lines.
class ReturnedList : public RecordList {
public:
    using RecordList::RecordList;

    // Reads the stored list; on failure nothing changes.
    virtual Status load() = 0;
    // Empties the list after the stored one was cleared.
    virtual void clear() = 0;
    // The lines the typed text finds; the totals follow as the list says.
    virtual void typedSearch(const QString &text) = 0;

    // At least one line is loaded, whatever the search shows.
    virtual bool hasLines() const = 0;
};

// The lines of one kind stored under one key, newest `ReturnDate` first; the
// typed search keeps the lines whose `Date` or invoice_no contains the text.
template <typename Line, QString Line::*ReturnDate, QString Line::*Date>
class ReturnedLines : public ReturnedList {
public:
    using LineId = qsizetype;

    ReturnedLines(const char *key, const RecordColumns &columns, const RecordColumns &totalColumns)
        : ReturnedList(columns, totalColumns), m_key(key)
    {
    }

    // Absent or "" gives no lines; a text that is not a list of lines fails.
    // Newest return first; lines of one moment keep their stored order.
    static Result<QList<Line>> parseStoredText(const std::optional<QString> &storedText)
    {
        Result<QList<Line>> parsed = Line::listFromText(storedText);
        if (parsed) {
            std::stable_sort(parsed->begin(), parsed->end(),
                             [](const Line &a, const Line &b) { return a.*ReturnDate > b.*ReturnDate; });
        }
        return parsed;
    }

    Status load() override
    {
        const auto stored = SharedPreferencesHelper::getString(QLatin1String(m_key));
        if (!stored)
            return Status::failure(stored.error());
        return loadFromText(*stored);
    }

    Status loadFromText(const std::optional<QString> &storedText)
    {
        Result<QList<Line>> parsed = parseStoredText(storedText);
        if (!parsed)
            return Status::failure(parsed.error());
        adopt(std::move(*parsed));
        return Status();
    }

    // Takes lines already in their shown order; the search in force stays.
    void adopt(QList<Line> lines)
    {
        m_lines = std::move(lines);
        linesChanged();
        typedSearch(m_searchText);
    }

    void clear() override { adopt({}); }

    void typedSearch(const QString &text) override
    {
        m_searchText = text;
        m_shown.clear();
        for (LineId id = 0; id < m_lines.size(); ++id) {
            const Line &l = m_lines.at(id);
            if ((l.*Date).contains(text) || l.invoiceNo.contains(text))
                m_shown.push_back(id);
        }
        shownChanged();
    }

    const QList<Line> &lines() const { return m_lines; }
    const QString &searchText() const { return m_searchText; }
    bool hasLines() const override { return !m_lines.isEmpty(); }
    qsizetype shownCount() const override { return qsizetype(m_shown.size()); }
    // Expects a row in range.
    const Line &shownLine(int row) const { return m_lines.at(m_shown[size_t(row)]); }

protected:
    // After new lines, and after every change of the shown ones.
    virtual void linesChanged() {}
    virtual void shownChanged() {}
    const std::vector<LineId> &shownIds() const { return m_shown; }

private:
    const char *m_key;
    QList<Line> m_lines;
    std::vector<LineId> m_shown;
    QString m_searchText;
};
