#pragma once

#include "core/catalogue/product_ops.h"
#include "core/catalogue/product_search.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppBar;
class DataTable;
class InventoryExportJob;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ProductListTableModel;

// The Products tab: every product in a table with a fixed header row and a
// fixed first column, a search over name, barcode and category, sorting by
// the first four headers, the stock totals, and the doors to the add and the
// edit form. Made afresh each time the tab is shown, so each showing reads the
// stored products again.
class ProductList : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchMaxLength = 45;

    explicit ProductList(QWidget *parent = nullptr);

    // Recomputes the totals over every product and shows the shown list again.
    // The add and edit forms call it after they stored the products.
    void refresh();
    // The stock totals over AppData::products.
    void calculateProducts();
    const ProductCatalogue::StockTotals &totals() const { return m_totals; }
    // The search text as last typed.
    QString searchText() const { return m_searchText; }

    AppBar *appBar() const { return m_appBar; }
    DataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_searchField; }
    QPushButton *addButton() const { return m_addButton; }
    // "Export": enabled while there are products and no document is being made.
    QPushButton *exportButton() const { return m_exportButton; }
    // The running strip at the top, shown while a document is being made.
    QProgressBar *progressBar() const { return m_progressBar; }
    // The values of the totals bar: products, cost, price, estimated profit.
    QLabel *totalLabel(int index) const { return m_totalLabels.value(index); }

    // A tap on the row header of `row` of the shown list.
    void openEdit(int row);
    void openAdd();
    // A tap on column header `column`: columns 0 to 3 sort, the others do nothing.
    void sortBy(int column);
    // The search field's cancel icon.
    void cancelSearch();

    // Set while the inventory list is being made and handed over.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // Export: starts the inventory list job; nullptr when one is running.
    InventoryExportJob *_exportProducts();

private:
    void _getProducts();
    void applySearch(const QString &text);
    // The search keys must follow the catalogue they search.
    void ensureIndex();
    void showRows();
    void showTotals();
    void updateExportButton();

    AppBar *m_appBar = nullptr;
    DataTable *m_table = nullptr;
    ProductListTableModel *m_model = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QList<QLabel *> m_totalLabels;
    bool m_busy = false;

    QString m_searchText;
    ProductCatalogue::StockTotals m_totals;
    ProductSearchIndex m_index;
};
