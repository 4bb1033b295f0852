#pragma once

#include "core/returns/returned_list.h"

#include <QAbstractTableModel>
#include <QStringList>

// The shown lines of a ReturnedList as table rows, numbered from the top down
// to 1, worked out cell by cell while they are painted.
class ReturnedListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReturnedListTableModel(const ReturnedList *list, QStringList headers, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ReturnedList *m_list;
    QStringList m_headers;
};
