#pragma once

#include "core/records/record_list.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <vector>

// A record list whose lines go back in a return: the sold items and the
// purchase report. Every loaded line is known by its LineId, its position in
// the loaded lines, fixed from one load to the next; the shown lines are a
// list of such ids, so a filter copies no record. The row headers of the
// opened invoice carry check boxes; a tap picks or drops a line, a long press
// the whole invoice, each pick stamped with its moment.
class ReturnableList : public RecordList {
public:
    using LineId = qsizetype;
    // Now, as the chips and the picks need it; tests pass a fixed one.
    using Clock = std::function<QDateTime()>;

    ReturnableList(const RecordColumns &columns, const RecordColumns &totalColumns, Clock clock)
        : RecordList(columns, totalColumns), m_clock(std::move(clock))
    {
    }

    qsizetype shownCount() const final { return qsizetype(m_shown.size()); }
    // Expects a row in range.
    LineId shownId(int row) const { return m_shown[std::size_t(row)]; }

    // The row is a line of the opened invoice: its header carries a check box.
    virtual bool showsCheckBox(int row) const = 0;

    // A row-header tap, on any row: picks the row's line or drops it.
    void toggleRow(int row);
    // A long press: each shown picked line is dropped, each shown line of the
    // opened invoice that is not picked is picked.
    void toggleInvoice();
    void clearSelection();

    bool isSelected(LineId id) const;
    bool isRowSelected(int row) const { return row >= 0 && row < shownCount() && isSelected(shownId(row)); }
    bool hasSelection() const { return !m_selection.empty(); }
    // In the order they were picked.
    QList<LineId> selectedIds() const;

protected:
    // The line belongs to the invoice last opened.
    virtual bool isOfOpenedInvoice(LineId id) const = 0;

    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    // New lines: nothing picked, `lineCount` ids to pick from.
    void resetSelection(qsizetype lineCount);

    // Copies of the picked lines of `lines`, in the order picked; with a
    // `stamp`, each with it set to the moment of its pick.
    template <typename Line>
    QList<Line> picked(const QList<Line> &lines, QString Line::*stamp = nullptr) const
    {
        QList<Line> out;
        out.reserve(qsizetype(m_selection.size()));
        for (const Selected &s : m_selection) {
            out.append(lines.at(s.id));
            if (stamp)
                out.last().*stamp = s.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return out;
    }

    std::vector<LineId> m_shown;

private:
    void pick(LineId id, const QDateTime &at);
    void drop(LineId id);

    Clock m_clock;
    struct Selected {
        LineId id;
        QDateTime at;
    };
    std::vector<Selected> m_selection;
    std::vector<char> m_selectedFlag; // per LineId, for the table's check boxes
};
