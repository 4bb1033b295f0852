/*
 * Keeps a ReturnableList's picks in two forms that pick and drop always change together:
 * m_selection, the picks in order with their moments, and m_selectedFlag, one flag per LineId for
 * constant-time checks. resetSelection must size the flags for the loaded lines before any pick,
 * since pick and drop index them unchecked.
 */
#include "core/records/returnable_list.h"

#include <algorithm>

void ReturnableList::toggleRow(int row)
{
    if (row < 0 || row >= shownCount())
        return;
    const LineId id = shownId(row);
    if (isSelected(id))
        drop(id);
    else
        pick(id, now());
}

void ReturnableList::toggleInvoice()
{
    const QDateTime at = now();
    // One moment stamps every line picked by this press; a picked line is dropped whether or not
    // it is of the opened invoice.
    for (const LineId id : m_shown) {
        if (isSelected(id))
            drop(id);
        else if (isOfOpenedInvoice(id))
            pick(id, at);
    }
}

void ReturnableList::clearSelection()
{
    // Only the flags of picked ids are cleared, so the flag vector keeps its size.
    for (const Selected &s : m_selection)
        m_selectedFlag[std::size_t(s.id)] = 0;
    m_selection.clear();
}

bool ReturnableList::isSelected(LineId id) const
{
    return id >= 0 && std::size_t(id) < m_selectedFlag.size() && m_selectedFlag[std::size_t(id)] != 0;
}

QList<ReturnableList::LineId> ReturnableList::selectedIds() const
{
    QList<LineId> ids;
    ids.reserve(qsizetype(m_selection.size()));
    for (const Selected &s : m_selection)
        ids.append(s.id);
    return ids;
}

std::vector<ReturnableList::LineId> ReturnableList::sortedIds(const QList<LineId> &ids, qsizetype lineCount)
{
    std::vector<LineId> sorted;
    sorted.reserve(size_t(ids.size()));
    for (LineId id : ids) {
        if (id >= 0 && id < lineCount)
            sorted.push_back(id);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

void ReturnableList::dropFromShown(const std::vector<LineId> &ids)
{
    size_t kept = 0;
    for (const LineId id : m_shown) {
        const auto below = std::lower_bound(ids.cbegin(), ids.cend(), id);
        if (below != ids.cend() && *below == id)
            continue;
        // Each surviving id shifts down by the number of taken ids below it: with ids {2,5}, shown
        // id 7 becomes 5 and id 3 becomes 2, while 5 is skipped; writing in place is sound as kept
        // never passes the read position.
        m_shown[kept++] = id - LineId(below - ids.cbegin());
    }
    m_shown.resize(kept);
}

void ReturnableList::resetSelection(qsizetype lineCount)
{
    m_selection.clear();
    m_selectedFlag.assign(std::size_t(lineCount), 0);
}

void ReturnableList::pick(LineId id, const QDateTime &at)
{
    m_selection.push_back({id, at});
    m_selectedFlag[std::size_t(id)] = 1;
}

void ReturnableList::drop(LineId id)
{
    m_selectedFlag[std::size_t(id)] = 0;
    std::erase_if(m_selection, [id](const Selected &s) { return s.id == id; });
}
