#include "ui/purchase/purchase_return.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_returns.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"

namespace {

ReturnedListScreen::Look purchaseReturnLook()
{
    ReturnedListScreen::Look look;
    look.tableName = QStringLiteral("purchaseReturnTable");
    look.title = PurchaseReturnList::titleText();
    look.searchHint = PurchaseReturnList::searchHint();
    look.cornerText = PurchaseReturnList::cornerText();
    look.loadOperation = QStringLiteral("fetchPurchaseReturn");
    look.storeCleared = [] { return LineReturns::Outcome(PurchaseReturns::storePurchaseReturnsCleared()); };
    look.showCleared = [](const LineReturns::Outcome &outcome) {
        PurchaseReturns::showPurchaseReturnsCleared(outcome);
    };
    return look;
}

} // namespace

PurchaseReturn::PurchaseReturn(QWidget *parent)
    : ReturnedListScreen(std::make_unique<PurchaseReturnList>(), purchaseReturnLook(), parent)
{
    setObjectName(QStringLiteral("purchaseReturn"));
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::Purchase::historyScreen());
    fetch();
}

PurchaseReturn::~PurchaseReturn()
{
    AppData &data = appData();
    data.lists.purchaseReturns.clear();
    data.lists.filteredPurchaseReturns.clear();
}

void PurchaseReturn::mirrorLoaded()
{
    appData().lists.purchaseReturns = returns().lines();
}
