#pragma once

#include "ui/widgets/dashboard_screen.h"

// The More tab: a dashboard of round buttons, each opening one list or report
// page over the home screen. It also lends the sold-items list the way back to
// the Sale tab (openSalesReport).
class MoreScreen : public DashboardScreen {
    Q_OBJECT
public:
    // The dashboard's pages, in grid order.
    enum Page {
        salesPage = 0,
        purchasePage = 1,
        salesReturnPage = 2,
        purchaseReturnPage = 3,
        customersPage = 4,
        suppliersPage = 5,
    };
    static constexpr int pageCount = 6;
    static constexpr int columns = Dashboard::columns;

    explicit MoreScreen(QWidget *parent = nullptr);

    // Each page is made anew at every tap. Only pages with a factory get an
    // item on the dashboard; none comes with one, the route table gives them.
    static void setPageFactory(int index, PageFactory factory);
    static PageFactory pageFactory(int index);

    // Shows the Sale tab of the living home screen through its tab bar; does
    // nothing while no home screen is shown. Needs no dashboard.
    static void openSalesReport();

protected:
    void openPage(const PageFactory &make) override;
};
