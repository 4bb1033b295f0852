#pragma once

#include "core/purchase/purchase_return_list.h"

#include <QWidget>

class AppBar;
class DataTable;
class PurchaseReturnTableModel;
class QAction;
class QLineEdit;
class QPushButton;
class TotalsStrip;

// The purchase-return list, the fourth page of the More dashboard: every line
// sent back to a supplier, newest return first, a search over purchase dates
// and invoice numbers, the totals of all returned lines whatever the search
// shows, and CLEAR behind the admin's password. It reads "purchase_return" at
// once when it opens.
class PurchaseReturn : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchMaxLength = 45;
    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 50;
    static constexpr int rowHeaderWidth = 80;

    explicit PurchaseReturn(QWidget *parent = nullptr);
    // Empties AppData's purchase-return lists.
    ~PurchaseReturn() override;

    const PurchaseReturnList &returns() const { return m_list; }
    DataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_searchField; }
    QAction *cancelAction() const { return m_cancel; }
    TotalsStrip *totalsStrip() const { return m_totals; }
    QPushButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void cleared();

private:
    QWidget *_title();
    QWidget *_searchField();
    QWidget *_middleContent();
    QWidget *_bottomContent();

    void fetchPurchaseReturn();
    void onTyped(const QString &text);
    void cancelSearch();
    void showLines();
    void _clearPurchaseDialog();
    void _clearPurchaseReturn(const QString &typedPassword);
    void endClear();

    PurchaseReturnList m_list;
    bool m_clearing = false;

    AppBar *m_appBar = nullptr;
    QLineEdit *m_searchField = nullptr;
    QAction *m_cancel = nullptr;
    DataTable *m_table = nullptr;
    PurchaseReturnTableModel *m_model = nullptr;
    QPushButton *m_clear = nullptr;
    TotalsStrip *m_totals = nullptr;
};
