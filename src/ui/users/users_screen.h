#pragma once

#include "ui/widgets/search_list_screen.h"

class UserTableModel;

// The user list, the first page of the settings dashboard: every user with
// role, status and last login, a search by name or mobile, and the doors to
// the add and edit forms. Reading is open to every user; "Add users" and the
// edit marks of the rows only to an administrator. It loads "users" once when
// it opens and follows the shared lists and the login from then on.
//
// Object names: "usersScreen", "screenTitle", "addUsersButton",
// "searchField", "userTable".
class UsersScreen : public SearchListScreen {
    Q_OBJECT
public:
    explicit UsersScreen(QWidget *parent = nullptr);

    // Shows AppData::filteredUsers and the login as they are now.
    void refresh();

    void openAdd() override;
    // Opens the edit form for row `row` of the shown list; administrators only.
    void openEdit(int row) override;

protected:
    void applySearch(const QString &text) override;

private:
    void _getUsers();

    UserTableModel *m_model = nullptr;
};
