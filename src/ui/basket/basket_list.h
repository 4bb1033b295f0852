#pragma once

#include "core/models/sales_models.h"
#include "ui/basket/basket_row.h"
#include "ui/basket/basket_row_list.h"

#include <QList>

// The basket list: one BasketRow per line, in basket order, that can jump to
// a line by its position. Rows are kept and drawn again rather than made anew
// at every change.
class BasketList : public BasketRowList {
    Q_OBJECT
public:
    explicit BasketList(QWidget *parent = nullptr);

    // Draws the rows from `lines`, row `selectedRow` highlighted.
    void draw(const QList<CartListModel> &lines, int selectedRow);
    BasketRow *row(int index) const { return static_cast<BasketRow *>(rowWidget(index)); }

Q_SIGNALS:
    void selected(int index);
    void pictureTapped(int index);
    void nameTapped(int index);
    void priceTapped(int index);
    void quantityTyped(int index, const QString &text);
    void minusTapped(int index);
    void plusTapped(int index);
    void quantityDialogTapped(int index);
    void removeTapped(int index);
};
