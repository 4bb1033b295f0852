/*
 * Presents the shown lines of a SoldItems to a Qt view without copying them. rowCount, data and
 * headerData ask m_items on every call, so the table always reflects what SoldItems holds at that
 * moment. The owner must call reload after the shown lines change, or selectionChanged when only
 * the selection moved. The check box and receipt icons are built once in the constructor and
 * reused for every row.
 */
#include "ui/sales_records/sales_list_table_model.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/sales_list_parts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using Column = SoldItems::Column;
using SalesListParts::iconSide;
using SalesListParts::pixelFont;

namespace {

// A rounded square, ticked or empty.
QPixmap checkBoxPixmap(bool ticked, qreal dpr)
{
    // The drawing below uses logical pixels; the device pixel ratio makes the same path sharp at
    // 2x.
    QPixmap pixmap(QSize(iconSide, iconSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2.5, 2.5, 15, 15);
    // Ticked: a filled rounded square with a tick stroke over it. Empty: an outline filled with
    // the surface colour.
    if (ticked) {
        QPainterPath square;
        square.addRoundedRect(box, 2.5, 2.5);
        p.fillPath(square, Theme::Colour::primary);
        p.setPen(QPen(Theme::Colour::onPrimary, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(5.8, 10.2);
        tick.lineTo(8.6, 13);
        tick.lineTo(14.4, 7.2);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(Theme::Colour::primary, 1.8));
        p.setBrush(Theme::Colour::surface);
        p.drawRoundedRect(box, 2.5, 2.5);
    }
    return pixmap;
}

} // namespace

SalesListTableModel::SalesListTableModel(const SoldItems *items, QObject *parent)
    : QAbstractTableModel(parent),
      m_items(items),
      m_ticked(checkBoxIcon(true)),
      m_empty(checkBoxIcon(false)),
      m_receipt(appIcon(AppIcon::Document, Theme::Colour::primary, iconSide))
{
}

QIcon SalesListTableModel::checkBoxIcon(bool ticked)
{
    QIcon icon;
    // A 1x and a 2x pixmap let QIcon pick the sharper one on high-density screens.
    icon.addPixmap(checkBoxPixmap(ticked, 1.0));
    icon.addPixmap(checkBoxPixmap(ticked, 2.0));
    return icon;
}

void SalesListTableModel::reload()
{
    // Nothing happens between begin and end because the data already changed inside SoldItems; the
    // reset only makes views query again.
    beginResetModel();
    endResetModel();
}

void SalesListTableModel::selectionChanged()
{
    const int rows = rowCount();
    // With no rows the last section would be -1, so no signal is sent.
    if (rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int SalesListTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(m_items->shownCount());
}

int SalesListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SoldItems::columnCount;
}

QVariant SalesListTableModel::data(const QModelIndex &index, int role) const
{
    // Guards against a row past the current shown count.
    if (!index.isValid() || index.row() >= m_items->shownCount())
        return {};
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_items->cellText(index.row(), column);
    case Qt::TextAlignmentRole:
        // The Item column aligns to the leading edge, so it follows right-to-left layouts; every
        // other column is centred.
        return QVariant::fromValue(column == Column::Item ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                          : Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
        // Only the invoice-number cells carry the receipt icon.
        if (column == Column::InvoiceNo)
            return m_receipt;
        return {};
    default:
        return {};
    }
}

QVariant SalesListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < SoldItems::columnCount)
            return SoldItems::columnHeaderText(Column(section));
        return {};
    }
    // In the vertical header the section is the row index.
    if (section < 0 || section >= m_items->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The number comes from SoldItems, not from section + 1.
        return QString::number(m_items->rowNumber(section));
    case Qt::DecorationRole:
        // Rows without a check box get no decoration at all.
        if (m_items->showsCheckBox(section))
            return m_items->isRowSelected(section) ? m_ticked : m_empty;
        return {};
    case Qt::FontRole:
        return pixelFont(Theme::TextSize::small);
    default:
        return {};
    }
}
