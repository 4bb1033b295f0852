#pragma once

#include "core/sales_records/sales_returns.h"
#include "core/sales_records/sold_items.h"
#include "ui/widgets/pickable_list_screen.h"
#include "ui/widgets/row_header_presses.h"

#include <QList>

#include <functional>

class QLabel;
class QToolButton;
class SalesListDocuments;

// The sold-items list, the first page of the More dashboard: the stored sale
// lines of a period, a day, an invoice or a typed search, in a table with the
// totals of the shown lines beneath. A tap on an invoice cell shows that
// invoice alone; the row headers then select its lines for a return. Made anew
// at every opening; it reads "sales" again each time, a second after it opens.
class SalesList : public PickableListScreen<SoldItems> {
    Q_OBJECT
public:
    static constexpr int loadDelayMs = 1000;
    // How long a row header must be held to toggle the whole invoice.
    static constexpr int longPressMs = RowHeaderPresses::longPressMs;

    // `openSalesReport` switches the home screen to the Sale tab; it is called
    // once a listed invoice has been put back into the basket. `clock` gives
    // the time the period chips count from (the system clock when empty).
    explicit SalesList(std::function<void()> openSalesReport = {}, SoldItems::Clock clock = {},
                       QWidget *parent = nullptr);
    // Empties AppData::sales, filteredSales and selectedSales: the next opening loads again.
    ~SalesList() override;

    // Loading, or a document of this screen being made.
    bool isBusy() const { return m_loading || m_documentsBusy; }
    const SoldItems &soldItems() const { return m_items; }
    const std::function<void()> &openSalesReport() const { return m_openSalesReport; }

    // The invoice's reprint and share buttons and the sales reports.
    SalesListDocuments *documents() const { return m_documents; }
    RecordTableModel *tableModel() const { return m_model; }
    QAction *calculatorAction() const { return m_searchAction; }
    // The chip of that index, nullptr when there is none.
    QPushButton *periodChip(int index) const;
    int periodChipCount() const;
    // The value shown under the totals strip's column (SoldItems::TotalColumn).
    QLabel *totalValue(int column) const { return m_totalValues.value(column); }

    // What a tap does, for the table and for tests (the cells' and row
    // headers' taps are PickableListScreen's).
    void tapPeriodChip(int index) override;
    // The calculator button of the search field.
    void calculateSearch() override;

    // Returning, clearing and re-adding (sales_list_actions.cpp).
    // "Add all items to cart": shown in the invoice view.
    QToolButton *addToCartButton() const { return m_addToCart; }
    // "Delete all sales": shown while the field is empty and lines are shown.
    QToolButton *deleteAllButton() const { return m_deleteAll; }
    // RETURN: shown while lines are selected.
    QPushButton *returnButton() const { return m_return; }
    // Puts the shown lines into the sales basket, switches to the Sale tab and closes.
    void addToBasket();

Q_SIGNALS:
    // The lines selected for a return changed (picked, dropped, or cleared by a filter).
    void selectionChanged();
    // The first load has ended, with lines or without, or failed.
    void loaded();
    // A return or a clearing ended, stored or refused.
    void actionEnded();

private:
    QWidget *_bottomContent();

    void _getUsers();
    void loadSales();
    void fetchSales();
    void adoptLoaded(SoldItems::Loaded parsed);
    void loadFailed(const QString &message);
    void setLoading(bool loading);
    // Any of the documents' jobs running (SalesListDocuments counts them).
    void setDocumentsBusy(bool busy);
    void showBusy();

    // The shown lines changed: the table, the field, the chips and the totals follow.
    void showFilter() override;
    void picksChanged() override;
    void showTotals();
    void showChip();

    // Returning, clearing and re-adding (sales_list_actions.cpp).
    void _appBarActions();
    QWidget *_returnButton();
    // The app-bar buttons and RETURN follow the view, the selection and busy.
    void showActions();
    void _returnSalesDialog();
    void _returnSales();
    // On the UI thread once the return's write is back.
    void afterReturn(const SalesReturns::Outcome &outcome, SoldItems::Loaded loaded,
                     const QList<SoldItems::LineId> &returnedIds);
    void _clearSalesDialog();
    void _clearSales(const QString &typedPassword);
    // On the UI thread once the clearing's write is back.
    void afterClear(const LineReturns::Outcome &outcome);
    void endAction();

    std::function<void()> m_openSalesReport;
    SoldItems m_items;
    bool m_loading = true;
    bool m_documentsBusy = false;
    bool m_hadSelection = false;

    SalesListDocuments *m_documents = nullptr;
    QList<QLabel *> m_totalValues;

    // A return or clearing from its confirmation to its end: a second press does nothing.
    bool m_acting = false;
    QToolButton *m_addToCart = nullptr;
    QToolButton *m_deleteAll = nullptr;
    QPushButton *m_return = nullptr;
};
