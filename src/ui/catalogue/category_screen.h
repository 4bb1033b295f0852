#pragma once

#include <QString>
#include <QWidget>

class AppBar;
class DataTable;
class QAbstractTableModel;
class QLineEdit;
class QPushButton;

// The list of the product categories: search, the table of codes and names
// in code order, and the doors to the add and edit forms. It is opened from
// the product form's "Categories" button and takes nothing.
class CategoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchMaxLength = 45;

    explicit CategoryScreen(QWidget *parent = nullptr);

    // Shows AppData::filteredCategories as it is now; changes nothing.
    void refresh();

    AppBar *appBar() const { return m_appBar; }
    QLineEdit *searchField() const { return m_searchField; }
    DataTable *table() const { return m_table; }
    QPushButton *addButton() const { return m_addButton; }

    // Opens the edit form for row `row` of the shown list.
    void openEdit(int row);
    void openAdd();

private:
    // Reads "categories"; nothing stored or an unreadable text leaves the
    // lists as they are.
    void _getCategories();
    void applySearch(const QString &text);
    void cancelSearch();

    AppBar *m_appBar = nullptr;
    QLineEdit *m_searchField = nullptr;
    DataTable *m_table = nullptr;
    QAbstractTableModel *m_model = nullptr;
    QPushButton *m_addButton = nullptr;
    QString m_searchText;
};
