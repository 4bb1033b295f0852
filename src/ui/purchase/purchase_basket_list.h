#pragma once

#include "core/models/purchase_models.h"
#include "ui/basket/basket_row_list.h"
#include "ui/purchase/purchase_basket_row.h"

#include <QList>

// The purchase basket: one row per line, in basket order, that can jump to a
// line by its position. Rows are kept and drawn again rather than made anew.
class PurchaseBasketList : public BasketRowList {
    Q_OBJECT
public:
    explicit PurchaseBasketList(QWidget *parent = nullptr);

    void draw(const QList<PurchaseCartListModel> &lines, int selectedRow);
    PurchaseBasketRow *row(int index) const { return static_cast<PurchaseBasketRow *>(rowWidget(index)); }

Q_SIGNALS:
    void selected(int index);
    void pictureTapped(int index);
    void quantityTyped(int index, const QString &text);
    void minusTapped(int index);
    void plusTapped(int index);
    void quantityDialogTapped(int index);
    void removeTapped(int index);
};
