#pragma once

#include "ui/theme/styles.h"

// The named styles of the sold-items list.
namespace Theme::SalesRecords {

// The screen: its title, search field and period chips.
QString salesList();
// The totals strip under the table.
QString totalsStrip();
// "PRINT SALES REPORT" in the totals strip.
QString reportButton();
// "USER BASED REPORT" in the report options.
QString reportGroupHeading();

} // namespace Theme::SalesRecords
