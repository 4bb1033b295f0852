#pragma once

#include "core/sales/basket.h"
#include "ui/basket/basket_screen.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class AppBar;
class ProductDrawer;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class ReceiptActions;
class SuggestionField;

// The Sale tab: the basket being rung up, fed by the barcode scanner, the item
// search and the product drawer, with the line edits, held baskets, the
// customer and the back-dating. Everything that must outlive a tab switch
// lives in AppData; the screen's own state starts afresh each time the tab is
// shown. The basket rules themselves are SalesBasket's.
//
// Object names: "appBar", "menuButton", "customerButton", "addProductButton",
// "clearBasketButton", "basketBadge", "progressBar", "customerBar",
// "customerField", "customerCancel", "itemSearchField", "salesDateLabel",
// "calendarButton", "basketList" (rows: see BasketRow), "heldSalesRow",
// "heldSaleButton" (property "salesId"), "posBar", "scanField", "scanCancel",
// "basketTotalLabel", "checkoutButton", "drawerScrim", "productDrawer" (see
// ProductDrawer).
class CartScreen : public BasketScreen {
    Q_OBJECT
public:
    // Several refill requests within this wait give one refill of the drawer.
    static constexpr int drawerRefillDelayMs = 250;
    // The drawer is made this long after the screen (or at its first use).
    static constexpr int drawerMakeDelayMs = 1;
    // After the item search field loses the focus, the scan field takes it
    // back (not when Tab took it on).
    static constexpr int focusReturnDelayMs = 500;
    // After the reset for the next sale, the basket is cleared once more.
    static constexpr int clearAfterResetMs = 250;
    // How long CHECKOUT must be held down to hold the basket.
    static constexpr int longPressMs = 500;

    explicit CartScreen(QWidget *parent = nullptr);

    // ---- what the checkout shares with the screen ---------------------------

    // Set while a sale is stored or a document of it is made: CHECKOUT takes
    // no tap and the remove cross does nothing; the progress strip runs.
    bool busy() const override { return m_busy; }
    void setBusy(bool busy);
    // While a sale is being stored the scans typed wait (ScanQueue::setHeld).
    void holdScans(bool held);
    // The payment method chosen last; new lines carry it ("Cash" at first).
    QString paymentMethod() const { return m_paymentMethod; }
    void setPaymentMethod(const QString &method);
    // The checkout dialog's total field; new lines read their bill amount from it.
    QString totalText() const { return m_totalText; }
    void setTotalText(const QString &text);
    // The sale's discount rate in percent; emptying the basket sets it to 0.
    double discountRate() const { return m_discountRate; }
    void setDiscountRate(double rate);
    // After "sales" was written: resetState(), and 250 ms later clearBasket().
    void resetAfterSale();
    // The second clearing after a stored sale: as clearBasket(), the sold
    // products taking the stock the store has for them instead of a reload.
    void clearAfterSale(const QList<StockDeltas::Delta> &storedStock);
    // The reset for the next sale alone: the basket, the sums, the customer,
    // the back-dating and the discount rate emptied, a new sales id, the scan
    // field focused. For a caller that schedules the second clearing itself.
    void resetState();
    // Clears the basket without asking: the sums, the customer, the
    // back-dating and the sales id go, the products are read again (a red
    // toast when they cannot be), the drawer refills. Held baskets stay.
    void clearBasket();
    // Draws the screen again and then empties the item search field; what the
    // add-product form calls after storing a product.
    void refresh() override;

    // ---- actions (what the controls do) -------------------------------------

    // What a CHECKOUT tap does once connectCheckout() has wired it: the total
    // set, the checkout flow, and the receipt after a stored sale.
    void checkout();
    // A long press on CHECKOUT.
    void holdBasket();
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    void setCustomerBarShown(bool shown);
    bool customerBarShown() const { return m_customerBarShown; }

    // ---- reading ----------------------------------------------------------

    // How many refills of the drawer's list have happened.
    int drawerRefills() const { return m_drawerRefills; }
    SalesBasket &basket() { return m_basket; }
    QPushButton *checkoutButton() const { return m_checkout; }
    // Made in an event of its own after the screen (or at its first use).
    ProductDrawer *drawer();
    SuggestionField *customerField() const { return m_customerField; }
    ReceiptActions *receipts() const { return m_receipts; }

Q_SIGNALS:
    // CHECKOUT was tapped while the screen was not busy.
    void checkoutRequested();
    // The drawer's list was filled again.
    void drawerRefilled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void addPicked(const ProductsModel &product) override;
    void build() override;
    void removeLine(int index) override;
    void clearConfirmed() override;
    // The held-sale buttons.
    QList<QWidget *> tabsAfterList() const override;

private:
    static Setup basketSetup(CartScreen *screen);

    void _buildAppBar();
    QWidget *_selectCustomer();
    QWidget *_selectItemToCart();
    QWidget *_salesHoldings();
    QWidget *_posButtons();
    void _buildDrawer();

    void _showHeldButtons();
    void _placeDrawer();

    SalesBasket::LineSource _lineSource() const;
    void _handleScan(const SalesBasket::AddResult &result);
    void _findBarcodeItem(const QString &code);
    void _afterAdding(const SalesBasket::AddResult &result);
    void _checkLastPrint();

    void _setDrawerProducts();
    void _refillDrawerNow();
    void _filterDrawer(const QString &text);
    void _filterByCategory(const QString &name);
    void _drawerCancel();

    void _clearBasket();
    void _restoreHeld(const QString &salesId);

    void _displayPriceDialog(int index);
    void _displayProductNameDialog(int index);

    void _chooseCustomer(int row);
    void _pickSalesDate();

    SalesBasket m_basket;

    // Screen state.
    bool m_busy = false;
    bool m_customerBarShown = false;
    QString m_paymentMethod = QStringLiteral("Cash");
    QString m_totalText = QStringLiteral("0.00");
    double m_discountRate = 0.0;
    QString m_drawerFilterText;
    bool m_drawerRefillPending = false;
    int m_drawerRefills = 0;
    bool m_longPressed = false;

    QTimer m_longPress;

    // What the customer suggestions show, row by row.
    QList<CustomerListModel> m_customerRows;

    AppBar *m_appBar = nullptr;
    QToolButton *m_menuButton = nullptr;
    QToolButton *m_customerButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_customerBar = nullptr;
    SuggestionField *m_customerField = nullptr;
    QLabel *m_dateLabel = nullptr;
    QScrollArea *m_heldRow = nullptr;
    QHBoxLayout *m_heldLayout = nullptr;
    QList<SalesBasket::HeldSale> m_heldShown;
    QPushButton *m_checkout = nullptr;
    ReceiptActions *m_receipts = nullptr;
    QWidget *m_scrim = nullptr;
    ProductDrawer *m_drawer = nullptr;
};
