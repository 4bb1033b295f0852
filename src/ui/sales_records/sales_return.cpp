/*
 * Sets up the returned-items screen on the shared ReturnedListScreen, giving it a SalesReturnList
 * and a look that names its table, its fetch and its RecordListFields members. The look also
 * routes clearing through SalesReturns. Loading starts in the constructor.
 */
#include "ui/sales_records/sales_return.h"

#include "core/sales_records/sales_returns.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"

namespace {

ReturnedListScreen::Look look()
{
    // The two member pointers pick the full and filtered return lists out of RecordListFields.
    ReturnedListScreen::Look look = ReturnedListScreen::lookOf<SalesReturnList>(
        QStringLiteral("salesReturnTable"), QStringLiteral("fetchSalesReturn"), &RecordListFields::salesReturns,
        &RecordListFields::filteredSalesReturns);
    look.storeCleared = &SalesReturns::storeReturnsCleared;
    look.showCleared = &SalesReturns::showReturnsCleared;
    return look;
}

} // namespace

SalesReturn::SalesReturn(QWidget *parent) : ReturnedListScreen(std::make_unique<SalesReturnList>(), look(), parent)
{
    setObjectName(QStringLiteral("salesReturn"));
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::SalesRecords::actionButtons());
    // Loading starts as soon as the screen is built.
    fetch();
}
