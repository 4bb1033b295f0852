#pragma once

#include "core/models/product_models.h"

#include <QAbstractListModel>
#include <QList>

// The tiles of the product drawer: the records of AppData::drawerProducts, in
// order. The model keeps the list it shows, so its rows stay valid until the
// screen syncs it with AppData again.
class DrawerModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        BarcodeRole = Qt::UserRole + 1,
        PriceRole,
        StockRole,
        PickedRole,
        PicturePathRole,
    };

    explicit DrawerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Takes AppData::drawerProducts again: a new list resets the view, the
    // same list only repaints (stock and picked quantities move in place).
    void sync();
    ProductRef product(int row) const;

private:
    QList<ProductRef> m_products;
};
