#pragma once

#include "core/models/sales_models.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

// One basket line on the sales screen: picture with its row number, name and
// code, then price, stock, the quantity box with minus and plus, the quantity
// dialog button and the remove cross. The row has no state of its own: draw()
// draws it again from its line, dropping a quantity typed and not applied.
//
// Object names: "basketRow", "rowPicture", "rowNumber", "rowName", "rowCode",
// "rowPrice", "rowStock", "rowQuantity", "rowMinus", "rowPlus",
// "rowQuantityDialog", "rowRemove".
class BasketRow : public QFrame {
    Q_OBJECT
public:
    explicit BasketRow(QWidget *parent = nullptr);

    void draw(int index, const CartListModel &line, bool selected);
    // The line's picture file, "" for none.
    QString picturePath() const { return m_picturePath; }
    int index() const { return m_index; }

    QLineEdit *quantityField() const { return m_quantity; }

Q_SIGNALS:
    void selected(int index);
    void pictureTapped(int index);
    void nameTapped(int index);
    void priceTapped(int index);
    // Enter, or the focus leaving after an edit: the typed text.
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
    // Counts the draws, so that a quantity left behind by the focus is dropped
    // when the row was drawn again before it could be applied.
    quint64 m_generation = 0;
    QString m_picturePath;
    QLabel *m_picture = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_stock = nullptr;
    QLineEdit *m_quantity = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_dialog = nullptr;
    QToolButton *m_remove = nullptr;
};
