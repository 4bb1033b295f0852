#pragma once

#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "ui/basket/basket_screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class PurchaseCheckoutDialog;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SuggestionField;

// The Purchase tab: one purchase from a supplier at a time. From the top: the
// supplier field, the Date and Invoice# header, the item search, the basket,
// and the bar with the scan field, the running total and ADD PURCHASE.
// Whatever must outlive a tab switch (the basket and its sums, the purchase
// id, the header copies, the supplier field's text, the last unknown code)
// lives in AppData; the screen's own state starts afresh each time the tab is
// shown. The basket and checkout rules are PurchaseBasket's and
// PurchaseCheckout's. The Date field opens the date picker on a click, and
// from the keyboard on Space, F4 or Alt+Down.
//
// ADD PURCHASE stores the purchase off the window's thread (StoreJob); until
// it is stored the screen is busy: the strip runs, ADD PURCHASE takes no tap,
// the fields, the basket and its clear button are off, and the scans typed
// meanwhile wait (ScanQueue::setHeld) until the basket has been cleared for
// the next purchase, so that none is lost or cleared away. The clearing is
// one step, when the purchase is stored: the bought products show their
// stored stock and nothing typed after it is cleared away.
//
// Object names: "appBar", "addProductButton", "clearBasketButton",
// "basketBadge", "supplierField", "supplierCancel", "addSupplierButton",
// "dateField", "invoiceField", "itemSearchField", "itemSearchCancel",
// "basketList" (rows: see BasketRow), "posBar", "scanField",
// "scanCancel", "purchaseTotalLabel", "addPurchaseButton".
class PurchaseScreen : public BasketScreen {
    Q_OBJECT
public:
    explicit PurchaseScreen(QWidget *parent = nullptr);

    // ---- actions (what the controls do) -------------------------------------

    // ADD PURCHASE.
    void addPurchase();
    // Draws the screen again and then empties the item search field; what the
    // add-product and add-supplier forms call after storing.
    void refresh() override;

    // ---- reading ----------------------------------------------------------

    // The payment method of the last checkout ("Cash" at first).
    QString paymentMethod() const { return m_paymentMethod; }
    // The checkout dialog's total field ("0.00" until ADD PURCHASE).
    QString totalText() const { return m_fields.totalText; }
    // The checkout dialog on show, or nullptr.
    PurchaseCheckoutDialog *checkoutDialog() const;

    SuggestionField *supplierField() const { return m_supplierField; }
    QLineEdit *dateField() const { return m_dateField; }
    QLineEdit *invoiceField() const { return m_invoiceField; }
    QPushButton *addPurchaseButton() const { return m_addPurchase; }
    // A purchase is being stored.
    bool busy() const override { return m_busy; }

Q_SIGNALS:
    // A purchase was stored and the screen reset for the next one.
    void purchaseSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    void addPicked(const ProductsModel &product) override;
    void build() override;
    void removeLine(int index) override;
    void clearConfirmed() override;

private:
    static Setup basketSetup();

    void _buildAppBar();
    QWidget *_selectSupplier();
    QWidget *_headerContent();
    QWidget *_selectItemToCart();
    QWidget *_posButtons();

    PurchaseBasket::Header _header() const;
    PurchaseBasket::LineSource _lineSource() const;
    void _afterAdding(const PurchaseBasket::AddResult &result);
    void _showToast(const LocalText &text);
    void _showBarcodeToast(const LocalText &text);

    void _chooseSupplier(int row);
    void _selectDate();

    // The screen's part of a clearing: its own fields emptied, the scan field
    // focused, the screen drawn again.
    void _afterClear();
    void _initiateCheckout(const PurchaseCheckout::Payment &payment);
    // Back on the UI thread once the purchase's write has ended.
    void _afterStored(const PurchaseCheckout::Outcome &outcome);
    void setBusy(bool busy);

    // Screen state.
    QString m_paymentMethod = QString::fromLatin1(PurchaseCheckout::cashMethod);
    PurchaseCheckout::Fields m_fields;
    QPointer<PurchaseCheckoutDialog> m_checkoutDialog;
    bool m_busy = false;

    // What the supplier suggestions show, row by row.
    QList<SupplierListModel> m_supplierRows;

    SuggestionField *m_supplierField = nullptr;
    QLineEdit *m_dateField = nullptr;
    QLineEdit *m_invoiceField = nullptr;
    QPushButton *m_addPurchase = nullptr;
    QProgressBar *m_progress = nullptr;
};
