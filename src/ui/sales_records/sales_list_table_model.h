#pragma once

#include "core/sales_records/sold_items.h"

#include <QAbstractTableModel>
#include <QIcon>

// The shown lines of a SoldItems as table rows, worked out cell by cell while
// they are painted, so a long list costs no widget and no copy per row. The row
// headers carry the row number and, on the lines of the opened invoice, a check
// box that shows whether the line is selected.
class SalesListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SalesListTableModel(const SoldItems *items, QObject *parent = nullptr);

    // The shown lines changed.
    void reload();
    // Only the selection changed: the row headers are painted again.
    void selectionChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The check box of a row header: ticked or empty.
    static QIcon checkBoxIcon(bool ticked);

private:
    const SoldItems *m_items;
    QIcon m_ticked;
    QIcon m_empty;
    QIcon m_receipt;
};
