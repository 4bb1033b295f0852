#pragma once

#include "ui/theme/styles.h"

// The named styles of a basket row as both tabs have it; the purchase tab
// gives its rows some of its own (purchase_styles.h).
namespace Theme::Basket {

// Both looks of a row; the chosen one has the property "selected" true.
QString row();
// The line number over the picture.
QString rowNumber(bool selected);
QString rowName();
QString rowCode();
// Price, cost, tax: the plain values of a row.
QString rowValue();
QString rowStock(bool stockOut);
// The quantity field with its minus and plus.
QString quantityBox();

} // namespace Theme::Basket
