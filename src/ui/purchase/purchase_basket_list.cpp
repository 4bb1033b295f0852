/*
 * Draws the purchase basket and keeps its rows between draws. draw() gives fitRowCount the line
 * count and a factory for new rows, then draws every line into the row at the same position. Each
 * row's signals go straight to this list's signals of the same name.
 */
#include "ui/purchase/purchase_basket_list.h"

PurchaseBasketList::PurchaseBasketList(QWidget *parent) : BasketRowList(parent) {}

void PurchaseBasketList::draw(const QList<PurchaseCartListModel> &lines, int selectedRow)
{
    // Connections are made inside the factory, once for each row it creates. The index each signal
    // carries is the one the row received at its last draw.
    fitRowCount(lines.size(), [this](QWidget *content) {
        auto *row = new PurchaseBasketRow(content);
        connect(row, &PurchaseBasketRow::selected, this, &PurchaseBasketList::selected);
        connect(row, &PurchaseBasketRow::pictureTapped, this, &PurchaseBasketList::pictureTapped);
        connect(row, &PurchaseBasketRow::quantityTyped, this, &PurchaseBasketList::quantityTyped);
        connect(row, &PurchaseBasketRow::minusTapped, this, &PurchaseBasketList::minusTapped);
        connect(row, &PurchaseBasketRow::plusTapped, this, &PurchaseBasketList::plusTapped);
        connect(row, &PurchaseBasketRow::quantityDialogTapped, this, &PurchaseBasketList::quantityDialogTapped);
        connect(row, &PurchaseBasketRow::removeTapped, this, &PurchaseBasketList::removeTapped);
        return row;
    });
    // selectedRow is compared with each position, so a value outside 0 to size-1, such as -1,
    // leaves every row unselected.
    for (qsizetype i = 0; i < lines.size(); ++i)
        row(int(i))->draw(int(i), lines.at(i), i == selectedRow);
}
