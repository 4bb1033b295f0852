#pragma once

#include "core/records/record_list.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <functional>
#include <iterator>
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

    // The generation of the stored text the lines were read from (0: not
    // known). A return made from lines of the text as stored cuts them out
    // without reading the history again.
    quint64 storedGeneration() const { return m_generation; }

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

    // The entries of `container` at `ids` (ascending, distinct) taken out in
    // place, the others keeping their order: a list of a hundred thousand
    // lines is not copied for a few. Only the entries on the nearer side of
    // the ids move: returns are mostly of the newest lines, at the front, and a
    // list drops its front without moving the rest.
    template <typename Container>
    static void eraseIds(Container &container, const std::vector<LineId> &ids)
    {
        if (ids.empty())
            return;
        const qsizetype size = qsizetype(container.size());
        const auto at = [&container](qsizetype i) { return container.begin() + i; };
        if (ids.back() < size - ids.front()) {
            qsizetype to = ids.back() + 1;
            for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
                const qsizetype from = std::next(id) == ids.crend() ? 0 : *std::next(id) + 1;
                to = std::move_backward(at(from), at(*id), at(to)) - container.begin();
            }
            container.erase(container.begin(), at(qsizetype(ids.size())));
            return;
        }
        qsizetype to = ids.front();
        for (auto id = ids.cbegin(); id != ids.cend(); ++id) {
            const qsizetype end = std::next(id) == ids.cend() ? size : *std::next(id);
            to = std::move(at(*id + 1), at(end), at(to)) - container.begin();
        }
        container.erase(at(to), container.end());
    }
    // The shown ids once the lines at `ids` (ascending, distinct) were taken
    // out: the same as running a filter of the lines' own texts again, without
    // a pass over every line.
    void dropFromShown(const std::vector<LineId> &ids);
    // `ids` sorted ascending without repeats, those out of range left out.
    static std::vector<LineId> sortedIds(const QList<LineId> &ids, qsizetype lineCount);

    std::vector<LineId> m_shown;
    quint64 m_generation = 0;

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
