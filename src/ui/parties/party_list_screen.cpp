#include "ui/parties/party_list_screen.h"

#include "core/parties/party_lists.h"
#include "ui/parties/party_table_model.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/parties_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/list_title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartyListScreen::PartyListScreen(const QString &title, const QString &addText, QWidget *parent) : QWidget(parent)
{
    setProperty("role", QStringLiteral("partyList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Parties::partyList());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    m_addButton = new QPushButton(addText);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openAdd(); });
    QWidget *titleBar = makeListTitleBar(this, title, m_addButton);
    m_title = titleBar->findChild<QLabel *>(QStringLiteral("screenTitle"));

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(PartyLists::searchMaxLength);
    m_searchField->setPlaceholderText(tr("Search product"));
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchText = text;
        applySearch(text);
    });

    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("partyTable"));
    m_table->setCornerText(PartyTable::cornerText());
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    for (int column = 0; column < PartyTable::columns; ++column)
        m_table->setColumnWidthFor(column, PartyTable::columnWidth(column));
    m_table->setColumnFit(0, DataTable::ColumnFit::Stretch);
    m_table->setColumnFit(2, DataTable::ColumnFit::Elide); // address
    // Only the numbered cell at the start of a row opens the row.
    m_table->setCellsActivateRows(false);
    connect(m_table, &DataTable::rowActivated, this, [this](int row) { openEdit(row); });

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
}
