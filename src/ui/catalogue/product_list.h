#pragma once

#include "core/catalogue/inventory_list_data.h"
#include "core/catalogue/product_ops.h"
#include "core/catalogue/product_search.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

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

// One making of the inventory list: busy set on the tab and the totals
// recomputed, 250 ms later the document built from every product and the
// business settings, then handed to the save dialog under
// "Tindrel-inventories-as-of-<date>.pdf". A failure shows a red toast; a
// cancelled save is no failure. The job is not a child of the tab: if the tab
// goes meanwhile, the document is still handed over and the tab left alone.
// It deletes itself when it ends.
class InventoryExportJob : public QObject {
    Q_OBJECT
public:
    static constexpr int buildDelayMs = 250;

    using PdfBuilder = std::function<Result<QByteArray>(const InventoryList::Data &)>;
    using Clock = std::function<QDateTime()>;

    // Hooks tests replace; an empty function restores the default.
    static void setPdfBuilder(PdfBuilder builder);
    static void setClock(Clock clock);

    // Starts a job for `tab`; nullptr when the tab is already busy.
    static InventoryExportJob *start(ProductList *tab);

    static QString failedText();

Q_SIGNALS:
    // The job is over; `ok` is false when it failed.
    void ended(bool ok);

private:
    explicit InventoryExportJob(ProductList *tab);

    void build();
    void fail(const QString &message);
    void end(bool ok);

    QPointer<ProductList> m_tab;
    // The tab's window: the dialog's parent and the toast's place, also after the tab went.
    QPointer<QWidget> m_window;
    QByteArray m_pdf;
    bool m_ended = false;
};
