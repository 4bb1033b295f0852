#include "ui/basket/basket_list.h"

BasketList::BasketList(QWidget *parent) : BasketRowList(parent) {}

void BasketList::draw(const QList<CartListModel> &lines, int selectedRow)
{
    fitRowCount(lines.size(), [this](QWidget *content) {
        auto *row = new BasketRow(content);
        connect(row, &BasketRow::selected, this, &BasketList::selected);
        connect(row, &BasketRow::pictureTapped, this, &BasketList::pictureTapped);
        connect(row, &BasketRow::nameTapped, this, &BasketList::nameTapped);
        connect(row, &BasketRow::priceTapped, this, &BasketList::priceTapped);
        connect(row, &BasketRow::quantityTyped, this, &BasketList::quantityTyped);
        connect(row, &BasketRow::minusTapped, this, &BasketList::minusTapped);
        connect(row, &BasketRow::plusTapped, this, &BasketList::plusTapped);
        connect(row, &BasketRow::quantityDialogTapped, this, &BasketList::quantityDialogTapped);
        connect(row, &BasketRow::removeTapped, this, &BasketList::removeTapped);
        return row;
    });
    for (qsizetype i = 0; i < lines.size(); ++i)
        row(int(i))->draw(int(i), lines.at(i), i == selectedRow);
}
