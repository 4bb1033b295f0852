/*
 * Builds the common frame of a list screen from a Frame and leaves its rows to the derived class.
 * The add button calls openAdd, activating a row calls openEdit, and each search field change that
 * counts first records the text, then calls applySearch. Column widths and fits are applied by
 * position.
 */
#include "ui/widgets/search_list_screen.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/list_title_bar.h"
#include "ui/widgets/search_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SearchListScreen::SearchListScreen(const Frame &frame, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(frame.styleSheet);

    m_appBar = new AppBar(true, this);

    m_addButton = new QPushButton(frame.addText);
    m_addButton->setObjectName(frame.addName);
    connect(m_addButton, &QPushButton::clicked, this, [this] { openAdd(); });
    QWidget *titleBar = makeListTitleBar(this, frame.title, m_addButton);
    // The title label is found by its object name inside the bar that makeListTitleBar built; it
    // is nullptr if there is none.
    m_title = titleBar->findChild<QLabel *>(QStringLiteral("screenTitle"));

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(frame.searchMaxLength);
    m_searchField->setPlaceholderText(frame.searchPlaceholder);
    // A field that cannot be cancelled still gets the search icon but no cross, so cancelSearch is
    // never called.
    if (frame.cancellable)
        decorateSearchField(m_searchField, [this] { cancelSearch(); });
    else
        m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    // textEdited fires only on the user's edits, so setting the text from code does not filter
    // again; textChanged fires on both.
    if (frame.searchOn == SearchOn::Edits)
        connect(m_searchField, &QLineEdit::textEdited, this, &SearchListScreen::search);
    else
        connect(m_searchField, &QLineEdit::textChanged, this, &SearchListScreen::search);

    m_table = new DataTable(this);
    m_table->setObjectName(frame.tableName);
    m_table->setCornerText(frame.cornerText);
    m_table->setHeaderHeight(50);
    m_table->setRowHeight(50);
    m_table->setRowHeaderWidth(80);
    if (frame.defaultColumnWidth > 0)
        m_table->setDefaultColumnWidth(frame.defaultColumnWidth);
    // Column i of the list sets the table's column i; any further columns keep defaultColumnWidth
    // or the table's own width.
    for (int column = 0; column < frame.columns.size(); ++column) {
        m_table->setColumnWidthFor(column, frame.columns.at(column).width);
        m_table->setColumnFit(column, frame.columns.at(column).fit);
    }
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

void SearchListScreen::search(const QString &text)
{
    // Stored before applySearch, so the derived class can read searchText() from inside it.
    m_searchText = text;
    applySearch(text);
}
