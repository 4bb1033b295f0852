/*
 * Shows a held copy of the drawer product list as a one-column list model, mapping its roles to
 * fields of each product. sync compares the held list with AppData's: a different list resets the
 * model, and the same list only signals that every row changed.
 */
#include "ui/sales/drawer_model.h"

#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "documents/images/product_image.h"

DrawerModel::DrawerModel(QObject *parent) : QAbstractListModel(parent) {}

int DrawerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant DrawerModel::data(const QModelIndex &index, int role) const
{
    const ProductRef p = product(index.row());
    // A row out of range or any column but 0 gives an invalid QVariant for every role.
    if (!p || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p->item;
    case BarcodeRole:
        return p->barcode;
    case PriceRole:
        return p->price;
    case StockRole:
        return p->itemQty;
    case PickedRole:
        // The basket badge shows only while the basket has lines.
        return appData().sale.cartList.isEmpty() ? 0.0 : p->pickedQty;
    case PicturePathRole:
        return ProductImage::pathOf(p->image);
    default:
        return {};
    }
}

void DrawerModel::sync()
{
    const QList<ProductRef> &shown = appData().catalogue.drawerProducts;
    // A different list resets the view; an equal one keeps the rows and asks for a repaint of all
    // of them.
    if (!ProductCatalogue::isSameList(m_products, shown)) {
        beginResetModel();
        m_products = shown;
        endResetModel();
    } else if (!m_products.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_products.size()) - 1));
    }
}

ProductRef DrawerModel::product(int row) const
{
    // Out-of-range rows give nullptr, which data turns into an empty value.
    return row >= 0 && row < m_products.size() ? m_products.at(row) : nullptr;
}
