#pragma once

#include "ui/theme/styles.h"

// The named styles of the sales screen, its drawer and checkout dialogs; its
// basket rows have the basket's (basket_styles.h). The purchase screen shares
// those of the parts it has alike: the pos bar's action button, the bars'
// fields, and the checkout's amount fields, captions and balance line.
namespace Theme::Sales {

// ---- the screen ----------------------------------------------------------------
// A white field with a thin border, as the bars have them, for the fields `selector` names.
QString barField(const QString &selector);
QString cartScreen();
// The count over the clear-basket button.
QString basketBadge();
// The customer bar with its field.
QString customerBar();
// The bar of the item search.
QString itemBar();
// The back-dating label beside the calendar.
QString salesDate();
// Behind the open drawer.
QString drawerScrim();
// CHECKOUT, or ADD PURCHASE; grey while the screen is busy.
QString posButton(bool busy);
// A held basket's button.
QString heldSaleButton();

// ---- the product drawer ----------------------------------------------------------
QString productDrawer();
QString drawerTitle();
QString drawerGrid();
QString categoryButton();

// ---- the checkout dialogs ----------------------------------------------------------
QString paymentMethodDialog();
// The row of payment chips, which scrolls sideways.
QString paymentChipRow();
QString checkoutDialog();
// A checkout dialog's background and its amount fields, read-only ones shaded.
QString checkoutFields(const QString &dialogClass);
QString checkoutTitle();
QString checkoutDivider();
// The captions over the amount fields.
QString checkoutCaption();
// The change (green) or the amount due.
QString balanceLine(bool green);

} // namespace Theme::Sales
