#pragma once

#include <QString>
#include <QWidget>

class AppBar;
class DataTable;
class QLabel;
class QLineEdit;
class QPushButton;
class UserTableModel;

// The user list, the first page of the settings dashboard: every user with
// role, status and last login, a search by name or mobile, and the doors to
// the add and edit forms. Reading is open to every user; "Add users" and the
// edit marks of the rows only to an administrator. It loads "users" once when
// it opens and follows the shared lists and the login from then on.
//
// Object names: "usersScreen", "screenTitle", "addUsersButton",
// "searchField", "userTable".
class UsersScreen : public QWidget {
    Q_OBJECT
public:
    explicit UsersScreen(QWidget *parent = nullptr);

    // Shows AppData::filteredUsers and the login as they are now.
    void refresh();

    AppBar *appBar() const { return m_appBar; }
    QLabel *title() const { return m_title; }
    QPushButton *addButton() const { return m_addButton; }
    QLineEdit *searchField() const { return m_searchField; }
    DataTable *table() const { return m_table; }

    void openAdd();
    // Opens the edit form for row `row` of the shown list; administrators only.
    void openEdit(int row);

private:
    void _getUsers();
    void applySearch(const QString &text);

    AppBar *m_appBar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_addButton = nullptr;
    QLineEdit *m_searchField = nullptr;
    DataTable *m_table = nullptr;
    UserTableModel *m_model = nullptr;
    QString m_searchText;
};
