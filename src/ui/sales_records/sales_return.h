#pragma once

#include "core/sales_records/sales_return_list.h"
#include "ui/widgets/returned_list_screen.h"

// The returned-items list, the third page of the More dashboard: every sold
// line taken back, newest return first, a search over sale dates and invoice
// numbers, the totals of the shown lines, and CLEAR behind the admin's
// password. It reads "sales_return" at once when it opens; AppData's
// returned-items lists follow it and are emptied with it.
class SalesReturn : public ReturnedListScreen {
    Q_OBJECT
public:
    explicit SalesReturn(QWidget *parent = nullptr);
};
