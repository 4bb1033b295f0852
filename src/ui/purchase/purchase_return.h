#pragma once

#include "core/purchase/purchase_return_list.h"
#include "ui/widgets/returned_list_screen.h"

// The purchase-return list, the fourth page of the More dashboard: every line
// sent back to a supplier, newest return first, a search over purchase dates
// and invoice numbers, the totals of all returned lines whatever the search
// shows, and CLEAR behind the admin's password. It reads "purchase_return" at
// once when it opens; AppData's purchase-return lists follow it and are
// emptied with it.
class PurchaseReturn : public ReturnedListScreen {
    Q_OBJECT
public:
    explicit PurchaseReturn(QWidget *parent = nullptr);
};
