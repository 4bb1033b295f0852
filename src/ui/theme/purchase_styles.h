#pragma once

#include "ui/theme/styles.h"

// The named styles of the purchase screen, its basket and checkout dialog.
// What its rows have alike with the sale's comes from Theme::Basket, the pos
// bar's action button from Theme::Sales.
namespace Theme::Purchase {

// ---- the screen ----------------------------------------------------------------
QString purchaseScreen();
// The count over the clear-basket button; its size is set on the font.
QString basketBadge();
// The supplier, header and item search bars: their fields.
QString fieldBar();

// ---- a basket row ----------------------------------------------------------------
// Both looks of a row; the chosen one has the property "selected" true.
QString purchaseRow();
// The line number over the picture.
QString rowNumber(bool selected);
// The name's size is set on its font, to fit.
QString rowName();
QString rowStock(bool inStock);
QString quantityBox();

// ---- the checkout dialog ------------------------------------------------------------
QString checkoutDialog();
QString checkoutTitle();
QString checkoutDivider();

// ---- the purchase report and the purchase-return list ---------------------------------
// Over Theme::SalesRecords::salesList(): the page and its action button, RETURN
// on red, CLEAR on grey-green, greyed while disabled.
QString historyScreen();

} // namespace Theme::Purchase
