/*
 * Serves the user list to a table view from its own copy of the list it is given. setUsers swaps
 * the copy and the editable flag inside one model reset, so the view reloads every row. Cells give
 * only the display text and a leading, vertically centred alignment. The horizontal header gives
 * the bilingual column titles. The vertical header gives the row number, the edit icon when
 * editable, and the body font size.
 */
#include "ui/users/user_table_model.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/bilingual_header.h"

#include <QFont>

namespace {

// Pixel widths for columns 0 to 9, in the order of getDataCell.
constexpr int widths[UserTableModel::columns] = {180, 200, 120, 200, 120, 120, 100, 100, 100, 100};

} // namespace

UserTableModel::UserTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_edit(appIcon(AppIcon::Edit, Theme::Colour::primary, 20))
{
    // QT_TRANSLATE_NOOP only marks each title for translation in the UserTableModel context; the
    // text is then passed to bilingualHeader.
    m_headers = {bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "NAME")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "ADDRESS")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "MOBILE")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "EMAIL")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "USERNAME")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "PASSWORD")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "ROLE")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "STATUS")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "LAST LOGIN")),
                 bilingualHeader("UserTableModel", QT_TRANSLATE_NOOP("UserTableModel", "JOINED ON"))};
}

void UserTableModel::setUsers(const QList<UserListModel> &users, bool editable)
{
    beginResetModel();
    m_users = users;
    m_editable = editable;
    endResetModel();
}

QString UserTableModel::getDataCell(const UserListModel &user, int column)
{
    switch (column) {
    case 0:
        return user.name;
    case 1:
        return user.address;
    case 2:
        return user.mobile;
    case 3:
        return user.email;
    case 4:
        return user.username;
    case 5:
        // The user's stored password is never read here; every row gets the same string.
        return QString::fromLatin1(maskedPassword);
    case 6:
        return user.role;
    case 7:
        return user.status;
    case 8:
        return user.lastLogin;
    case 9:
        return user.joinedOn;
    default:
        return {};
    }
}

int UserTableModel::columnWidth(int column)
{
    // For example, columnWidth(3) is 200, while columnWidth(10) or columnWidth(-1) fall back to
    // 100.
    return column >= 0 && column < columns ? widths[column] : 100;
}

int UserTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no rows and, below, no columns.
    return parent.isValid() ? 0 : int(m_users.size());
}

int UserTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant UserTableModel::data(const QModelIndex &index, int role) const
{
    // A row at or beyond the end of the list gives no data for any role.
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return getDataCell(m_users.at(index.row()), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers.at(section);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // Rows are numbered from 1, so section 0 shows "1".
        return QString::number(section + 1);
    case Qt::DecorationRole:
        // The edit icon marks each row only while the rows are editable, that is for an
        // administrator.
        return m_editable ? QVariant(m_edit) : QVariant();
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(Theme::TextSize::body);
        return font;
    }
    default:
        return {};
    }
}
