#pragma once

#include "core/purchase/purchase_return_list.h"

#include <QAbstractTableModel>

// The shown returned lines as table rows, numbered from the top down to 1.
class PurchaseReturnTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PurchaseReturnTableModel(const PurchaseReturnList *list, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const PurchaseReturnList *m_list;
};
