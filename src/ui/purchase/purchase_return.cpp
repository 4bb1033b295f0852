/*
 * Builds the purchase-return page from the shared ReturnedListScreen. It gives that screen a
 * PurchaseReturnList and a Look that names the table, the fetch step and AppData's purchase-return
 * fields, and the constructor starts the fetch at once.
 */
#include "ui/purchase/purchase_return.h"

#include "core/purchase/purchase_returns.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"

namespace {

ReturnedListScreen::Look purchaseReturnLook()
{
    ReturnedListScreen::Look look = ReturnedListScreen::lookOf<PurchaseReturnList>(
        QStringLiteral("purchaseReturnTable"), QStringLiteral("fetchPurchaseReturn"),
        &RecordListFields::purchaseReturns, &RecordListFields::filteredPurchaseReturns);
    // The shared CLEAR runs these to store the cleared returns and then show the result.
    look.storeCleared = &PurchaseReturns::storeReturnsCleared;
    look.showCleared = &PurchaseReturns::showReturnsCleared;
    return look;
}

} // namespace

PurchaseReturn::PurchaseReturn(QWidget *parent)
    : ReturnedListScreen(std::make_unique<PurchaseReturnList>(), purchaseReturnLook(), parent)
{
    setObjectName(QStringLiteral("purchaseReturn"));
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::Purchase::historyScreen());
    // The fetch starts only after the style sheet is set.
    fetch();
}
