/*
 * Table model over a list of ProductRef that the product list replaces whole through setRows().
 * Cell text comes from ProductCatalogue::cellText. The vertical header shows each row's 1-based
 * number and an icon for whether the product has a picture. The bilingual horizontal headers and
 * both icons are built once, in the constructor.
 */
#include "ui/catalogue/product_list_table_model.h"

#include "core/catalogue/product_ops.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/bilingual_header.h"

#include <QFont>

// Both icons are made once here and returned for every row header instead of being rebuilt for
// each row.
ProductListTableModel::ProductListTableModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_withPicture(appIcon(AppIcon::Picture, Theme::Colour::primary, 20)),
      m_withoutPicture(appIcon(AppIcon::NoPicture, Theme::Colour::primary, 20))
{
    // Both languages at once, whatever the screen's language; the first four sort.
    constexpr const char *context = "ProductListTableModel";
    m_headers = {bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "ITEM & DESCRIPTION"), true),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "CODE"), true),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "CATEGORY"), true),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "EXPIRY"), true),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "QTY")),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "PRICE")),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "COST")),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "TAX%")),
                 bilingualHeader(context, QT_TRANSLATE_NOOP("ProductListTableModel", "TAX AMT"))};
}

void ProductListTableModel::setRows(const QList<ProductRef> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ProductListTableModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProductListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ProductCatalogue::columnCount;
}

QVariant ProductListTableModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows give an empty value rather than reading past the list.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ProductCatalogue::cellText(*m_rows.at(index.row()), index.column());
    case Qt::TextAlignmentRole:
        // Column 0 is aligned to the start; every other column is centred.
        return QVariant::fromValue(index.column() == 0 ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                       : Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant ProductListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Horizontal headers exist only for as many sections as m_headers holds, and only as
        // display text.
        if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers.at(section);
        return {};
    }
    // Vertical sections follow the current rows, so there is one numbered header per shown
    // product.
    if (section < 0 || section >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Numbering starts at 1: section 0 shows "1".
        return QString::number(section + 1);
    case Qt::DecorationRole:
        // An empty image name selects the no-picture icon; any other value selects the picture
        // icon.
        return m_rows.at(section)->image.isEmpty() ? m_withoutPicture : m_withPicture;
    case Qt::FontRole: {
        // The row numbers use the body text size, whatever the view's default font is.
        QFont font;
        font.setPixelSize(Theme::TextSize::body);
        return font;
    }
    default:
        return {};
    }
}
