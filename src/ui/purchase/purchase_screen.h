#pragma once

#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "ui/widgets/scan_queue.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppBar;
class PurchaseBasketList;
class PurchaseCheckoutDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SuggestionField;

// The Purchase tab: one purchase from a supplier at a time. From the top: the
// supplier field, the Date and Invoice# header, the item search, the basket,
// and the bar with the scan field, the running total and ADD PURCHASE.
// Whatever must outlive a tab switch (the basket and its sums, the purchase
// id, the header copies, the supplier field's text, the last unknown code)
// lives in AppData; the screen's own state starts afresh each time the tab is
// shown. The basket and checkout rules are PurchaseBasket's and
// PurchaseCheckout's.
//
// Object names: "appBar", "addProductButton", "clearBasketButton",
// "basketBadge", "supplierField", "supplierCancel", "addSupplierButton",
// "dateField", "invoiceField", "itemSearchField", "itemSearchCancel",
// "basketList" (rows: see PurchaseBasketRow), "posBar", "scanField",
// "scanCancel", "purchaseTotalLabel", "addPurchaseButton".
class PurchaseScreen : public QWidget {
    Q_OBJECT
public:
    // Every scanned text waits this long before it is handled, in arrival order.
    static constexpr int scanDelayMs = ScanQueue::defaultDelayMs;
    // After a stored purchase, the basket is cleared once more this much later.
    static constexpr int clearAfterSaveMs = 250;
    static constexpr int scanMaxLength = 60;

    explicit PurchaseScreen(QWidget *parent = nullptr);
    ~PurchaseScreen() override;

    // ---- actions (what the controls do) -------------------------------------

    // What submitting the scan field does with its text: it waits its turn.
    void submitScan(const QString &text);
    // ADD PURCHASE.
    void addPurchase();
    // The app bar's clear-basket button: at once when the basket is empty,
    // otherwise after a confirmation.
    void askClearBasket();
    // Draws the screen again and then empties the item search field; what the
    // add-product and add-supplier forms call after storing.
    void refresh();

    // ---- reading ----------------------------------------------------------

    // The payment method of the last checkout ("Cash" at first).
    QString paymentMethod() const { return m_paymentMethod; }
    // The checkout dialog's total field ("0.00" until ADD PURCHASE).
    QString totalText() const { return m_fields.totalText; }
    int selectedRow() const { return m_selectedRow; }
    // The checkout dialog on show, or nullptr.
    PurchaseCheckoutDialog *checkoutDialog() const;

    QLineEdit *scanField() const { return m_scan; }
    SuggestionField *supplierField() const { return m_supplierField; }
    SuggestionField *itemSearchField() const { return m_itemSearch; }
    QLineEdit *dateField() const { return m_dateField; }
    QLineEdit *invoiceField() const { return m_invoiceField; }
    PurchaseBasketList *basketList() const { return m_basketList; }
    QPushButton *addPurchaseButton() const { return m_addPurchase; }
    QLabel *totalLabel() const { return m_total; }

Q_SIGNALS:
    // A purchase was stored and the screen reset for the next one.
    void purchaseSaved();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildAppBar();
    QWidget *_selectSupplier();
    QWidget *_headerContent();
    QWidget *_selectItemToCart();
    QWidget *_posButtons();

    // Draws every region from the screen's state and AppData.
    void build();
    void _fitTotal();

    PurchaseBasket::Header _header() const;
    PurchaseBasket::LineSource _lineSource() const;
    void _scanned(const QString &code);
    void _invalidScan();
    void _afterAdding(const PurchaseBasket::AddResult &result);
    void _onSelected(int index);
    void _focusScanField();
    void _showToast(const LocalText &text);
    void _showBarcodeToast(const LocalText &text);
    void _report(const QString &operation, const Status &status);

    QStringList _supplierRows(const QString &text);
    void _chooseSupplier(int row);
    QStringList _itemRows(const QString &text);
    void _pickItem(int row);
    void _selectDate();

    void _applyRowQuantity(int index, const QString &text);
    void _displayQtyDialog(int index);
    void _productImageDialog(int index);
    void _initRemove(int index);
    void _removeItem(int index);
    void _clearBasket();
    // The screen's part of a clearing: its own fields emptied, the scan field
    // focused, the screen drawn again.
    void _afterClear();
    void _initiateCheckout(const PurchaseCheckout::Payment &payment);

    // Screen state.
    int m_selectedRow = 0;
    bool m_focusedOnce = false;
    QString m_paymentMethod = QString::fromLatin1(PurchaseCheckout::cashMethod);
    PurchaseCheckout::Fields m_fields;
    ScanQueue *m_scanQueue = nullptr;
    QPointer<PurchaseCheckoutDialog> m_checkoutDialog;

    // What the two suggestion lists show, row by row.
    QList<SupplierListModel> m_supplierRows;
    QList<ProductRef> m_itemRows;

    AppBar *m_appBar = nullptr;
    QToolButton *m_addProductButton = nullptr;
    QToolButton *m_clearButton = nullptr;
    QLabel *m_badge = nullptr;
    SuggestionField *m_supplierField = nullptr;
    QLineEdit *m_dateField = nullptr;
    QLineEdit *m_invoiceField = nullptr;
    SuggestionField *m_itemSearch = nullptr;
    PurchaseBasketList *m_basketList = nullptr;
    QLineEdit *m_scan = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_addPurchase = nullptr;
};
