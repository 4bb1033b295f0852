/*
 * Serves the categories handed to setCategories as a two-column Qt table: the code as a number and
 * the name, both centred. Each setCategories call resets the whole model, so the views read every
 * row again. The vertical header numbers the rows from 1 and shows an arrow icon next to each
 * number.
 */
#include "ui/catalogue/category_table_model.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/bilingual_header.h"

#include <QFont>

CategoryTableModel::CategoryTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_arrow(appIcon(AppIcon::ArrowForward, Theme::Colour::primary, 16))
{
    m_headers = {bilingualHeader("CategoryTableModel", QT_TRANSLATE_NOOP("CategoryTableModel", "CODE ")),
                 bilingualHeader("CategoryTableModel", QT_TRANSLATE_NOOP("CategoryTableModel", "CATEGORY "))};
}

void CategoryTableModel::setCategories(const QList<ProductCategoryModel> &categories)
{
    // A full reset rather than row inserts, because the new list may differ from the old one in
    // any way.
    beginResetModel();
    m_categories = categories;
    endResetModel();
}

int CategoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

int CategoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CategoryTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end of the list give an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= m_categories.size())
        return {};
    const ProductCategoryModel &category = m_categories.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Column 0 shows the code as text, e.g. code 7 shows as "7"; any other column shows the
        // name.
        return index.column() == 0 ? QString::number(category.categoryCode) : category.categoryName;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant CategoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers.at(section);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // The vertical header counts from 1: section 0 shows "1".
        return QString::number(section + 1);
    case Qt::DecorationRole:
        return m_arrow;
    // Uses the body pixel size for the row numbers, with the default font family.
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(Theme::TextSize::body);
        return font;
    }
    default:
        return {};
    }
}
