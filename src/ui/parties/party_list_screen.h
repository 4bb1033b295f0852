#pragma once

#include <QString>
#include <QWidget>

class AppBar;
class DataTable;
class QLabel;
class QLineEdit;
class QPushButton;

// What the customer and the supplier list share: the app bar with its back
// arrow, the title bar with the add button, the search field and the table
// whose numbered first cells open the edit form. The lists live in AppData;
// the screen keeps only its search text.
//
// Object names: "screenTitle", "addButton", "searchField", "partyTable".
class PartyListScreen : public QWidget {
    Q_OBJECT
public:
    AppBar *appBar() const { return m_appBar; }
    QLabel *title() const { return m_title; }
    QPushButton *addButton() const { return m_addButton; }
    QLineEdit *searchField() const { return m_searchField; }
    DataTable *table() const { return m_table; }
    // The search field's text as of its last change.
    QString searchText() const { return m_searchText; }

    // Draws the table from the shown list as it is now.
    virtual void refresh() = 0;
    virtual void openAdd() = 0;
    // Opens the edit form for row `row` of the shown list.
    virtual void openEdit(int row) = 0;

protected:
    PartyListScreen(const QString &title, const QString &addText, QWidget *parent);

    // Filters the shown list for the search field's text.
    virtual void applySearch(const QString &text) = 0;

private:
    AppBar *m_appBar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_addButton = nullptr;
    QLineEdit *m_searchField = nullptr;
    DataTable *m_table = nullptr;
    QString m_searchText;
};
