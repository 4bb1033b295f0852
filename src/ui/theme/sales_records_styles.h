#pragma once

#include "ui/theme/styles.h"

// The named styles of the sold-items list, the returned-items list and the
// purchase lists built like them.
namespace Theme::SalesRecords {

// The screen: its title, search field and period chips.
QString salesList();
// The totals strip under the table.
QString totalsStrip();
// "PRINT SALES REPORT" in the totals strip.
QString reportButton();
// "USER BASED REPORT" in the report options.
QString reportGroupHeading();
// The buttons of the bottom strip: RETURN on red, CLEAR on grey-green, greyed
// while disabled.
QString actionButtons();

} // namespace Theme::SalesRecords
