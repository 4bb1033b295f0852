#pragma once

#include "core/sales_records/sold_items.h"

// The widths of the sold-items table's columns, in pixels, in the order of
// SoldItems::Column.
namespace SoldItemsColumns {

inline constexpr int widths[SoldItems::columnCount] = {
    130, // BILLER
    130, // DATE
    120, // INVOICE NO
    250, // ITEM
    100, // PRICE
    100, // DISCOUNT
    100, // QTY
    100, // TAX%
    100, // TAX AMT
    100, // BILL AMT
    100, // PROFIT
    170, // PAYMENT METHOD
};

inline int width(SoldItems::Column column)
{
    return widths[int(column)];
}

} // namespace SoldItemsColumns
