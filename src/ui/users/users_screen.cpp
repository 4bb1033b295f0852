/*
 * Builds the user list on SearchListScreen and keeps it in step with the shared application data.
 * refresh() reads the filtered users, the stored list and the login, then sets the title. It shows
 * the add button and the edit marks only to an administrator and reloads the table. A
 * RedrawOnChange object is set up on the lists and the session with refresh() as its callback. The
 * add and edit forms get a refresh callback that does nothing once the list screen is gone.
 */
#include "ui/users/users_screen.h"

#include "core/global/global_values.h"
#include "core/users/access.h"
#include "core/users/user_form.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/users_styles.h"
#include "ui/users/add_user.h"
#include "ui/users/edit_user.h"
#include "ui/users/user_table_model.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/bilingual_header.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/redraw_on_change.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QList<SearchListScreen::Column> userColumns()
{
    QList<SearchListScreen::Column> columns;
    for (int column = 0; column < UserTableModel::columns; ++column)
        columns.append(SearchListScreen::Column{UserTableModel::columnWidth(column)});
    columns[0].fit = DataTable::ColumnFit::Stretch;
    columns[1].fit = DataTable::ColumnFit::Elide; // address
    columns[3].fit = DataTable::ColumnFit::Elide; // e-mail
    return columns;
}

} // namespace

UsersScreen::UsersScreen(QWidget *parent)
    : SearchListScreen(
        {
            .styleSheet = Theme::Users::usersScreen(),
            .addText = tr("Add users"),
            .addName = QStringLiteral("addUsersButton"),
            .searchPlaceholder = tr("Search product"),
            .searchMaxLength = UserForm::searchMaxLength,
            .tableName = QStringLiteral("userTable"),
            .cornerText = bilingualHeader("UsersScreen", QT_TRANSLATE_NOOP("UsersScreen", "SL#")),
            .columns = userColumns(),
        },
        parent)
{
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setObjectName(QStringLiteral("usersScreen"));
    m_model = new UserTableModel(table());
    table()->setModel(m_model);

    // The first refresh shows whatever lists are already held. The load comes after the watcher is
    // made, so changes to the watched data can reach refresh through it.
    refresh();
    new RedrawOnChange(this, {&appData().lists, &appData().session}, [this] { refresh(); });
    _getUsers();
}

void UsersScreen::refresh()
{
    const AppData &data = appData();
    const bool admin = Access::currentUserIsAdmin();
    // With no stored users the title is empty; otherwise, for a login named sam, it reads "Users:
    // Logged as sam".
    title()->setText(data.lists.users.isEmpty() ? QString()
                                                : tr("Users") + tr(": Logged as ") + data.session.currentUsername);
    addButton()->setVisible(admin);
    placeListTitle(title()->parentWidget());
    m_model->setUsers(data.lists.filteredUsers, admin);
}

void UsersScreen::_getUsers()
{
    // Nothing stored, or a text that cannot be read: the rows stay as they are.
    (void)UserForm::loadUsers();
}

void UsersScreen::applySearch(const QString &text)
{
    AppData &data = appData();
    // Each search starts from the whole stored list, not from the previous result.
    data.lists.filteredUsers = UserForm::search(data.lists.users, text);
    refresh();
}

void UsersScreen::openAdd()
{
    // openAdd is public, so the admin rule is checked here as well as by the button being hidden.
    if (!Access::currentUserIsAdmin())
        return;
    // The callback may run after this screen has been destroyed; the QPointer is null then and the
    // refresh is skipped.
    const QPointer<UsersScreen> self(this);
    MyNavigator::push(new AddUser([self] {
        if (self)
            self->refresh();
    }));
}

void UsersScreen::openEdit(int row)
{
    const QList<UserListModel> &shown = appData().lists.filteredUsers;
    // The row indexes the filtered list, the one on screen; a row outside it opens nothing.
    if (!Access::currentUserIsAdmin() || row < 0 || row >= shown.size())
        return;
    const QPointer<UsersScreen> self(this);
    MyNavigator::push(new EditUser(UserForm::editData(row, shown.at(row)), [self] {
        if (self)
            self->refresh();
    }));
}
