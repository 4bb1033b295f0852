#pragma once

#include "core/models/party_models.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

// The shown users of the user list, ten columns from the name to the joining
// time. The password column is always masked, whatever is stored. Row headers
// number the rows and carry the edit mark when rows open the edit form.
class UserTableModel : public QAbstractTableModel {
public:
    // Ten asterisks for every user.
    static constexpr const char *maskedPassword = "**********";
    static constexpr int columns = 10;

    explicit UserTableModel(QObject *parent);

    void setUsers(const QList<UserListModel> &users, bool editable);

    // The text of one data cell: column 0 to 9 as shown.
    static QString getDataCell(const UserListModel &user, int column);
    // The width of a column.
    static int columnWidth(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<UserListModel> m_users;
    bool m_editable = false;
    QStringList m_headers;
    QIcon m_edit;
};
