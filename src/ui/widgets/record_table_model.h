#pragma once

#include "core/records/record_list.h"

#include <QAbstractTableModel>
#include <QIcon>

class ReturnableList;

// The shown lines of a record list as table rows, worked out cell by cell
// while they are painted, so a long list costs no widget and no copy per row.
// The columns (headers, alignment, the receipt icon) are the list's own; the
// row headers carry the row number and, on a returnable list, the check box of
// each line of the opened invoice.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(const RecordList *list, QObject *parent = nullptr);
    explicit RecordTableModel(const ReturnableList *list, QObject *parent = nullptr);

    // The shown lines changed.
    void reload();
    // Only the selection changed: the row headers are painted again.
    void selectionChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const RecordList *m_list;
    const ReturnableList *m_returnable = nullptr;
    QIcon m_ticked;
    QIcon m_empty;
    QIcon m_receipt;
};
