#pragma once

#include "core/purchase/purchase_history.h"

#include <QAbstractTableModel>
#include <QIcon>

// The shown lines of a PurchaseHistory as table rows, worked out cell by cell
// while they are painted. The row headers carry the row number and, on the
// lines of the opened purchase, a check box that shows whether it is picked.
class PurchaseReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PurchaseReportTableModel(const PurchaseHistory *history, QObject *parent = nullptr);

    void reload();
    void selectionChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const PurchaseHistory *m_history;
    QIcon m_ticked;
    QIcon m_empty;
    QIcon m_receipt;
};
