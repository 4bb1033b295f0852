#pragma once

#include "core/models/product_models.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

// The shown products of the Products tab, nine columns; the row headers carry
// the row number under a mark that tells whether the product has a picture.
class ProductListTableModel : public QAbstractTableModel {
public:
    explicit ProductListTableModel(QObject *parent);

    void setRows(const QList<ProductRef> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ProductRef> m_rows;
    QStringList m_headers;
    QIcon m_withPicture;
    QIcon m_withoutPicture;
};
