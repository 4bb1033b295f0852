#include "ui/sales_records/sales_return.h"

#include "core/global/global_values.h"
#include "core/sales_records/sales_returns.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"

namespace {

ReturnedListScreen::Look look()
{
    ReturnedListScreen::Look look;
    look.tableName = QStringLiteral("salesReturnTable");
    look.title = SalesReturnList::titleText();
    look.searchHint = SalesReturnList::searchHint();
    look.cornerText = SalesReturnList::cornerText();
    look.loadOperation = QStringLiteral("fetchSalesReturn");
    look.storeCleared = [] { return LineReturns::Outcome(SalesReturns::storeSalesReturnsCleared()); };
    look.showCleared = [](const LineReturns::Outcome &outcome) { SalesReturns::showSalesReturnsCleared(outcome); };
    return look;
}

} // namespace

SalesReturn::SalesReturn(QWidget *parent) : ReturnedListScreen(std::make_unique<SalesReturnList>(), look(), parent)
{
    setObjectName(QStringLiteral("salesReturn"));
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::SalesRecords::actionButtons());
    fetch();
}

SalesReturn::~SalesReturn()
{
    AppData &data = appData();
    data.lists.salesReturns.clear();
    data.lists.filteredSalesReturns.clear();
}

void SalesReturn::mirrorLoaded()
{
    appData().lists.salesReturns = returns().lines();
}
