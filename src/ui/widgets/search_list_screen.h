#pragma once

#include "ui/widgets/data_table.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppBar;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame of a searchable list pushed over the screens (the category, user,
// customer and supplier lists): the app bar (whose back arrow the screen wires
// to its feature's screen stack), the title bar with the add button, the search field and the table whose numbered first
// cells open the edit form. The screen keeps only its search text; the rows
// are the derived screen's, drawn from the shared lists.
//
// Object names: "screenTitle", "searchField" (with "searchCancel" where the
// search can be cancelled), and the add button's and the table's own.
class SearchListScreen : public QWidget {
    Q_OBJECT
public:
    struct Column {
        int width;
        DataTable::ColumnFit fit = DataTable::ColumnFit::Whole;
    };
    // Which of the field's changes search.
    enum class SearchOn {
        // Only the user's: emptying the field from the program does not.
        Edits,
        // Every change of its text.
        Changes,
    };
    struct Frame {
        QString styleSheet = {};
        QString title = {};
        QString addText = {};
        QString addName = {};
        QString searchPlaceholder = {};
        int searchMaxLength = 0;
        SearchOn searchOn = SearchOn::Edits;
        // A cancel cross at the field's end, which calls cancelSearch.
        bool cancellable = false;
        QString tableName = {};
        QString cornerText = {};
        // The width of columns the list does not name; 0 for the table's own.
        int defaultColumnWidth = 0;
        QList<Column> columns = {};
    };

    AppBar *appBar() const { return m_appBar; }
    QLabel *title() const { return m_title; }
    QPushButton *addButton() const { return m_addButton; }
    QLineEdit *searchField() const { return m_searchField; }
    DataTable *table() const { return m_table; }
    // The search field's text as of its last search.
    QString searchText() const { return m_searchText; }

    virtual void openAdd() = 0;
    // Opens the edit form for row `row` of the shown list.
    virtual void openEdit(int row) = 0;

protected:
    SearchListScreen(const Frame &frame, QWidget *parent);

    // Filters the shown list for the search field's text.
    virtual void applySearch(const QString &text) = 0;
    virtual void cancelSearch() {}

private:
    void search(const QString &text);

    AppBar *m_appBar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_addButton = nullptr;
    QLineEdit *m_searchField = nullptr;
    DataTable *m_table = nullptr;
    QString m_searchText;
};
