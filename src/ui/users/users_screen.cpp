#include "ui/users/users_screen.h"

#include "core/global/global_values.h"
#include "core/users/access.h"
#include "core/users/user_form.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/users_styles.h"
#include "ui/users/add_user.h"
#include "ui/users/edit_user.h"
#include "ui/users/user_table_model.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/bilingual_header.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/redraw_on_change.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

UsersScreen::UsersScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usersScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Users::usersScreen());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    m_addButton = new QPushButton(tr("Add users"));
    m_addButton->setObjectName(QStringLiteral("addUsersButton"));
    connect(m_addButton, &QPushButton::clicked, this, &UsersScreen::openAdd);
    QWidget *titleBar = makeListTitleBar(this, QString(), m_addButton);
    m_title = titleBar->findChild<QLabel *>(QStringLiteral("screenTitle"));

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(UserForm::searchMaxLength);
    m_searchField->setPlaceholderText(tr("Search product"));
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    connect(m_searchField, &QLineEdit::textEdited, this, &UsersScreen::applySearch);

    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("userTable"));
    m_model = new UserTableModel(m_table);
    m_table->setModel(m_model);
    m_table->setCornerText(bilingualHeader("UsersScreen", QT_TRANSLATE_NOOP("UsersScreen", "SL#")));
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    for (int column = 0; column < UserTableModel::columns; ++column)
        m_table->setColumnWidthFor(column, UserTableModel::columnWidth(column));
    m_table->setColumnFit(0, DataTable::ColumnFit::Stretch);
    m_table->setColumnFit(1, DataTable::ColumnFit::Elide); // address
    m_table->setColumnFit(3, DataTable::ColumnFit::Elide); // e-mail
    // Only the numbered cell at the start of a row opens the row.
    m_table->setCellsActivateRows(false);
    connect(m_table, &DataTable::rowActivated, this, &UsersScreen::openEdit);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 8);
    searchRow->addWidget(m_searchField);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(titleBar);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);

    refresh();
    new RedrawOnChange(this, {&appData().lists, &appData().session}, [this] { refresh(); });
    _getUsers();
}

void UsersScreen::refresh()
{
    const AppData &data = appData();
    const bool admin = Access::currentUserIsAdmin();
    m_title->setText(data.lists.users.isEmpty() ? QString()
                                                : tr("Users") + tr(": Logged as ") + data.session.currentUsername);
    m_addButton->setVisible(admin);
    placeListTitle(m_title->parentWidget());
    m_model->setUsers(data.lists.filteredUsers, admin);
}

void UsersScreen::_getUsers()
{
    // Nothing stored, or a text that cannot be read: the rows stay as they are.
    (void)UserForm::loadUsers();
}

void UsersScreen::applySearch(const QString &text)
{
    m_searchText = text;
    AppData &data = appData();
    data.lists.filteredUsers = UserForm::search(data.lists.users, text);
    refresh();
}

void UsersScreen::openAdd()
{
    if (!Access::currentUserIsAdmin())
        return;
    const QPointer<UsersScreen> self(this);
    MyNavigator::push(new AddUser([self] {
        if (self)
            self->refresh();
    }));
}

void UsersScreen::openEdit(int row)
{
    const QList<UserListModel> &shown = appData().lists.filteredUsers;
    if (!Access::currentUserIsAdmin() || row < 0 || row >= shown.size())
        return;
    const QPointer<UsersScreen> self(this);
    MyNavigator::push(new EditUser(UserForm::editData(row, shown.at(row)), [self] {
        if (self)
            self->refresh();
    }));
}
