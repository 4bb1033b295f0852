#pragma once

#include "core/models/purchase_models.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

// One line of the purchase basket: picture with its line number, name and
// code, then cost, the stock on hand when the line was made, the tax rate, the
// quantity box with minus and plus, the quantity dialog button and the remove
// cross. The row keeps no state of the line: draw() draws it again, dropping a
// quantity typed and not yet applied.
//
// Object names: "purchaseRow", "rowPicture", "rowNumber", "rowName",
// "rowCode", "rowCost", "rowStock", "rowTax", "rowQuantity", "rowMinus",
// "rowPlus", "rowQuantityDialog", "rowRemove".
class PurchaseBasketRow : public QFrame {
    Q_OBJECT
public:
    explicit PurchaseBasketRow(QWidget *parent = nullptr);

    void draw(int index, const PurchaseCartListModel &line, bool selected);
    int index() const { return m_index; }
    bool hasPicture() const { return m_hasPicture; }
    QLineEdit *quantityField() const { return m_quantity; }

Q_SIGNALS:
    void selected(int index);
    void pictureTapped(int index);
    // Enter, or the focus leaving after an edit: the text in the field.
    void quantityTyped(int index, const QString &text);
    void minusTapped(int index);
    void plusTapped(int index);
    void quantityDialogTapped(int index);
    void removeTapped(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_index = -1;
    bool m_selected = false;
    bool m_hasPicture = false;
    bool m_edited = false;
    // Counts the draws: a quantity left behind by the focus is dropped when
    // the row was drawn again before it could be applied.
    quint64 m_generation = 0;
    QString m_picturePath;
    QLabel *m_picture = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_cost = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_tax = nullptr;
    QLineEdit *m_quantity = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_dialog = nullptr;
    QToolButton *m_remove = nullptr;
};
