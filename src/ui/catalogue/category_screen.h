#pragma once

#include "ui/widgets/search_list_screen.h"

class QAbstractTableModel;

// The list of the product categories: search, the table of codes and names
// in code order, and the doors to the add and edit forms. It is opened from
// the product form's "Categories" button and takes nothing.
class CategoryScreen : public SearchListScreen {
    Q_OBJECT
public:
    static constexpr int searchMaxLength = 45;

    explicit CategoryScreen(QWidget *parent = nullptr);

    // Shows AppData::filteredCategories as it is now; changes nothing.
    void refresh();

    // Opens the edit form for row `row` of the shown list.
    void openEdit(int row) override;
    void openAdd() override;

protected:
    void applySearch(const QString &text) override;
    void cancelSearch() override;

private:
    // Reads "categories"; nothing stored or an unreadable text leaves the
    // lists as they are.
    void _getCategories();

    QAbstractTableModel *m_model = nullptr;
};
