/*
 * Runs the Sale tab on top of BasketScreen. basketSetup hands the base the callbacks it draws and
 * edits the basket with, while the screen routes scans, drawer taps and item-search picks into
 * SalesBasket and shows each outcome. The screen also owns the product drawer with its scrim, the
 * row of held sales, the customer bar and the sale date. Sale state lives in AppData, and build()
 * redraws every region from it and from the screen's own flags. Checkout is handed to CheckoutFlow
 * with hooks for the busy state, scan holding and the resets after a sale; a long press on
 * CHECKOUT holds the basket instead.
 */
#include "ui/sales/cart_screen.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/checkout_math.h"
#include "core/sales/sales_search.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"
#include "ui/basket/basket_list.h"
#include "ui/parties/add_customer.h"
#include "ui/printing/receipt_actions.h"
#include "ui/sales/change_price_dialog.h"
#include "ui/sales/checkout_flow.h"
#include "ui/sales/product_drawer.h"
#include "ui/sales/product_name_dialog.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/basket_styles.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The short form is what the date label shows; the long one, with seconds set to zero, goes into
// salesDateTime.
const QString shortDateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString longDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

using BasketScreenParts::barButton;
using BasketScreenParts::isolated;

// The values of a sale's row, in this order.
enum SaleRowValue {
    // Indexes into a row's values, and the column number a row's valueTapped reports; the order
    // must match setup.rows.columns (price, then stock).
    PriceColumn,
    StockColumn
};

BasketRow::Line rowLine(const CartListModel &line)
{
    // The trailing braces leave values empty; it is resized to two cells just below.
    BasketRow::Line row{line.image, line.item, line.barcode, line.itemQty, {}};
    row.values.resize(2);
    // Spaces pad both ends of the price cell: a price of 12.5 reads " Price: 12.50 ".
    row.values[PriceColumn] = {QLatin1Char(' ') + CartScreen::tr("Price") + QStringLiteral(": ")
                                   + fixedText(line.price, 2) + QLatin1Char(' '),
                               Theme::Basket::rowValue()};
    // The number is isolated so that a negative stock keeps its sign in front in Arabic.
    row.values[StockColumn] = {CartScreen::tr("Stock") + QStringLiteral(": ") + isolated(fixedText(line.onHandQty, 2)),
                               Theme::Basket::rowStock(line.onHandQty <= 0.0)};
    return row;
}

// EDIT QUANTITY takes a quantity, or an amount of money that the line's price
// turns into one.
QuantityDialog::Rules quantityRules(double price)
{
    QuantityDialog::Rules rules;
    // The object name lets the dialog be found by name.
    rules.name = QStringLiteral("editQuantityDialog");
    rules.valid = &BasketEdits::validQuantity;
    rules.refusedOnDone = BasketEdits::enterValidNumber();
    rules.refusedOnEnter = rules.refusedOnDone;
    // The price is captured by value when the rules are made, and lines.quantityRules makes them
    // anew from the line's current price each time.
    rules.quantityForAmount = [price](const QString &amount) { return BasketEdits::quantityForAmount(amount, price); };
    return rules;
}

// A suggestion of the item search: price (red) and category in the middle
// column, the details at the leading edge.
BasketScreenParts::SuggestionLook itemLook()
{
    BasketScreenParts::SuggestionLook look;
    look.cacheKey = QStringLiteral("itemRow:");
    look.noPictureColor = Theme::Colour::outline;
    // A product priced 3 in the Drinks category gives "Price: 3.00" and "Category: Drinks".
    look.middle = [](const ProductsModel &p) {
        return std::pair<QString, QString>{CartScreen::tr("Price") + QStringLiteral(": ") + fixedText(p.price, 2),
                                           CartScreen::tr("Category") + QStringLiteral(": ") + p.category};
    };
    return look;
}

} // namespace

// ---- start and end -------------------------------------------------------------

BasketScreen::Setup CartScreen::basketSetup(CartScreen *screen)
{
    // Runs from the base-class initializer, before CartScreen's members exist, so the lambdas may
    // capture screen but dereference it only later, when the base calls them.
    Setup setup;
    // The basket's own rows, with a tappable name and price.
    setup.rows.nameTappable = true;
    // Each column has an object name and a width of 150; the true flag is set on the price column
    // only, the cell whose tap opens the price dialog.
    setup.rows.columns = {{QStringLiteral("rowPrice"), 150, true}, {QStringLiteral("rowStock"), 150}};
    Lines &lines = setup.lines;
    // Each callback reads the live cartList when called, so the base always sees the current
    // lines.
    lines.count = [] { return int(appData().sale.cartList.size()); };
    lines.line = [](int index) { return rowLine(appData().sale.cartList.at(index)); };
    lines.quantityRules = [](int index) { return quantityRules(appData().sale.cartList.at(index).price); };
    lines.increase = [screen](int index) { return screen->m_basket.increaseQuantity(index); };
    lines.decrease = [screen](int index) { return screen->m_basket.decreaseQuantity(index); };
    lines.update = [screen](int index, double q) { return screen->m_basket.updateQuantity(index, q); };
    lines.rowQuantity = &BasketEdits::rowQuantity;
    setup.total = []() -> QString {
        // With currency USD and a basket total of 10.5 the label reads "USD 10.50".
        return appData().business.currency + QLatin1Char(' ') + fixedText(SalesBasket::basketTotal(), 2);
    };
    setup.searchItems = [](const QString &text) {
        return SalesSearch::searchItems(appData().catalogue.products, text);
    };
    // True when m_basket knows a product for the code.
    setup.namesProduct = [screen](const QString &code) { return screen->m_basket.productOf(code) != nullptr; };
    setup.fitBadge = [](QLabel *badge) {
        badge->adjustSize();
        // The badge stays 16 pixels high and at least 16 wide; a longer count widens it to its
        // text.
        badge->resize(std::max(16, badge->width()), 16);
    };
    setup.badgeStyle = Theme::Sales::basketBadge();
    setup.removeDialogName = QStringLiteral("removeItemDialog");
    setup.clearDialogName = QStringLiteral("clearBasketDialog");
    return setup;
}

CartScreen::CartScreen(QWidget *parent) : BasketScreen(basketSetup(this), parent)
{
    setObjectName(QStringLiteral("cartScreen"));
    setStyleSheet(Theme::Sales::cartScreen());

    // Every valid scan is looked up with the current payment method and bill amount (_lineSource)
    // and then shown by _handleScan.
    connect(scanQueue(), &ScanQueue::codeScanned, this,
            [this](const QString &code) { _handleScan(m_basket.findBarcodeItem(code, _lineSource())); });
    // Invalid text becomes an AddResult with outcome Invalid, so both kinds of scan share
    // _handleScan.
    connect(scanQueue(), &ScanQueue::invalidScanned, this, [this](const QString &text) {
        SalesBasket::AddResult refused;
        refused.outcome = SalesBasket::ScanOutcome::Invalid;
        refused.code = text;
        _handleScan(refused);
    });
    // Started by a press on CHECKOUT and stopped by its release (eventFilter); when it fires,
    // m_longPressed makes the click that ends the press do nothing, and the basket is held.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        holdBasket();
    });

    // The regions are added top to bottom: the busy strip, the customer bar, the item search, the
    // basket, the held sales and the POS bar.
    m_progress = addStrip();
    body()->addWidget(_selectCustomer());
    body()->addWidget(_selectItemToCart());
    addBasketList();
    body()->addWidget(_salesHoldings());
    body()->addWidget(_posButtons());
    _buildAppBar();
    _buildDrawer();
    // Escape closes the drawer before anything else, as a tap on the scrim does.
    DesktopKeys::onEscape(this, [this] {
        // While the drawer is closed the handler returns false and leaves Escape unhandled.
        if (!isDrawerOpen())
            return false;
        closeDrawer();
        focusScanField();
        return true;
    });

    // Each row the basket list makes gets its name and value taps connected here.
    connect(basketList(), &BasketList::rowMade, this, [this](BasketRow *row) {
        connect(row, &BasketRow::nameTapped, this, &CartScreen::_displayProductNameDialog);
        connect(row, &BasketRow::valueTapped, this, [this](int index, int column) {
            // Only a tap on the price cell opens a dialog; a tap on the stock cell does nothing.
            if (column == PriceColumn)
                _displayPriceDialog(index);
        });
    });

    // The start, in the order of the sales screen's life.
    _checkLastPrint();
    AppData &data = appData();
    // A sale id already in AppData is kept; a new one is made only when none exists.
    if (data.sale.salesId.isEmpty())
        data.sale.salesId = newSalesId();
    focusScanField();
    _setDrawerProducts();
    m_basket.reloadPickedQty();
    m_basket.warmIndex();
    follow({&appData().sale, &appData().business});
    startAtLastLine();
}

void CartScreen::_checkLastPrint()
{
    // A read error, a missing value or an empty one leaves the flag as it was; only a non-empty
    // stored print sets it.
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(StoreKeys::lastPrint);
    if (text && text->has_value() && !(*text)->isEmpty())
        appData().sale.lastPrintAvailable = true;
}

// ---- the regions -----------------------------------------------------------------

void CartScreen::_buildAppBar()
{
    m_appBar = makeAppBar();
    m_menuButton = barButton(QStringLiteral("menuButton"), appIcon(AppIcon::Menu, Theme::Colour::onPrimary),
                             tr("Show products"), m_appBar);
    // The menu button leads the bar, before the title.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout()))
        row->insertWidget(0, m_menuButton);
    connect(m_menuButton, &QToolButton::clicked, this, &CartScreen::openDrawer);

    m_customerButton = barButton(QStringLiteral("customerButton"), appIcon(AppIcon::Person, Theme::Colour::onPrimary),
                                 tr("Enter customer details"), m_appBar);
    // The button toggles the bar; setCustomerBarShown redraws with the new state.
    connect(m_customerButton, &QToolButton::clicked, this, [this] { setCustomerBarShown(!m_customerBarShown); });

    // "Export to PDF" and "Print last invoice" belong to the receipt actions, which keep their own flag.
    m_receipts = new ReceiptActions(
        this, [this] { return m_busy; }, [this](bool busy) { setBusy(busy); });

    // The actions come after the title in this order: customer, add product, share, reprint,
    // clear.
    m_appBar->addAction(m_customerButton);
    m_appBar->addAction(addProductButton());
    m_appBar->addAction(m_receipts->shareButton());
    m_appBar->addAction(m_receipts->reprintButton());
    m_appBar->addAction(clearButton());
}

QWidget *CartScreen::_selectCustomer()
{
    const Bar bar = makeBar(QStringLiteral("customerBar"), Theme::Sales::customerBar(), QMargins(10, 6, 10, 6));
    m_customerBar = bar.frame;
    m_customerBar->setAttribute(Qt::WA_StyledBackground);
    m_customerField =
        addPartyField(bar, QStringLiteral("customerField"), QStringLiteral("customerCancel"),
                      tr("Select customer / Mobile"), appData().sale.customerFieldController,
                      partySuggestions(appData().lists.customers, &SalesSearch::searchCustomers, m_customerRows),
                      [this](int row) { _chooseCustomer(row); });
    // Enter in the customer field sends the focus back to the scan field.
    connect(m_customerField, &QLineEdit::returnPressed, this, [this] { focusScanField(); });
    // A tap on the field starts a new choice: the old one goes, flag included.
    connect(m_customerField, &SuggestionField::fieldClicked, this, [this] {
        SalesBasket::clearCustomerChoice();
        // The flag is cleared at once; the text is cleared on the next pass of the event loop,
        // after the field has handled the click.
        QTimer::singleShot(0, this, [] { appData().sale.customerFieldController.clear(); });
    });

    auto *addCustomer = barButton(QStringLiteral("addCustomerButton"), appIcon(AppIcon::Person, Theme::Colour::primary),
                                  tr("Add a new customer"), m_customerBar);
    addCustomer->setAutoRaise(true);
    // The new customer is found by the next search; nobody picks it here.
    connect(addCustomer, &QToolButton::clicked, this, [this] {
        // clearFocus gives the field a FocusOut that is not by Tab or popup, so eventFilter sends
        // the focus back to the scan field soon.
        m_customerField->clearFocus();
        MyNavigator::push(new AddCustomer);
    });
    bar.row->addWidget(addCustomer);
    // Hidden at first; from then on build() shows it according to m_customerBarShown.
    m_customerBar->setVisible(false);
    return m_customerBar;
}

QWidget *CartScreen::_selectItemToCart()
{
    const Bar bar = makeBar(QStringLiteral("itemBar"), Theme::Sales::itemBar(), QMargins(10, 6, 10, 6));
    SuggestionField *search = addItemSearch(bar, itemLook());
    // The filter lets eventFilter send the focus back to the scan field when the search loses it.
    search->installEventFilter(this);
    // A search always starts from an empty field and the whole drawer.
    connect(search, &SuggestionField::fieldClicked, this, [this, search] {
        // The drawer's list is reset to the full catalogue and both search texts are emptied
        // before the redraw.
        appData().catalogue.drawerProducts = appData().catalogue.products;
        search->clear();
        drawer()->searchField()->clear();
        build();
    });

    auto *dateArea = new QWidget(bar.frame);
    // A fixed 200-pixel area; the stretch pushes the label and the calendar button to its trailing
    // end.
    dateArea->setFixedWidth(200);
    m_dateLabel = new QLabel(dateArea);
    m_dateLabel->setObjectName(QStringLiteral("salesDateLabel"));
    m_dateLabel->setStyleSheet(Theme::Sales::salesDate());
    auto *calendar = barButton(QStringLiteral("calendarButton"), appIcon(AppIcon::Calendar, Theme::Colour::primary, 26),
                               tr("Change the sale date"), dateArea);
    calendar->setAutoRaise(true);
    connect(calendar, &QToolButton::clicked, this, &CartScreen::_pickSalesDate);
    auto *dateLayout = new QHBoxLayout(dateArea);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->addStretch(1);
    dateLayout->addWidget(m_dateLabel);
    dateLayout->addWidget(calendar);
    bar.row->addWidget(dateArea);
    return bar.frame;
}

QWidget *CartScreen::_salesHoldings()
{
    m_heldRow = new QScrollArea(this);
    m_heldRow->setObjectName(QStringLiteral("heldSalesRow"));
    m_heldRow->setFrameShape(QFrame::NoFrame);
    m_heldRow->setWidgetResizable(true);
    m_heldRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed at 54 pixels, room for one row of buttons with the 6-pixel margins above and below.
    m_heldRow->setFixedHeight(54);
    // Its buttons are reached by Tab; a click on one leaves the focus in the scan field.
    m_heldRow->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(m_heldRow);
    m_heldLayout = new QHBoxLayout(content);
    m_heldLayout->setContentsMargins(0, 6, 6, 6);
    m_heldLayout->setSpacing(5);
    m_heldLayout->addStretch(1);
    m_heldRow->setWidget(content);
    // Hidden until _showHeldButtons finds at least one held sale.
    m_heldRow->setVisible(false);
    return m_heldRow;
}

QWidget *CartScreen::_posButtons()
{
    const PosBar parts = makePosBar(QStringLiteral("basketTotalLabel"), QStringLiteral("checkoutButton"),
                                    tr("CHECKOUT"), QSize(150, 47));
    m_checkout = parts.action;
    m_checkout->installEventFilter(this);
    // The hold has no button of its own: the tip is where the cashier learns of it.
    m_checkout->setToolTip(tr("Press and hold to hold this basket"));
    // The click that ends a long press only clears the flag; a click while busy asks for no
    // checkout.
    connect(m_checkout, &QPushButton::clicked, this, [this] {
        if (m_longPressed) {
            m_longPressed = false;
            return;
        }
        if (!m_busy)
            Q_EMIT checkoutRequested();
    });
    return parts.bar;
}

void CartScreen::checkout()
{
    // The hooks let CheckoutFlow drive the screen's busy state, scan holding and resets without
    // knowing the screen.
    CheckoutHooks hooks;
    hooks.isBusy = [this] { return m_busy; };
    hooks.setBusy = [this](bool busy) { setBusy(busy); };
    hooks.holdScans = [this](bool held) { holdScans(held); };
    // The flow owns the timing: the reset at once, the second clearing 250 ms later.
    hooks.resetAfterSale = [this] { resetState(); };
    hooks.clearBasket = [this](const QList<StockDeltas::Delta> &stock) { clearAfterSale(stock); };
    // The tap sets the total, which new basket lines carry as their bill amount.
    setTotalText(CheckoutMath::checkoutTapped(CheckoutMath::BasketTotals::current()).totalText);
    CheckoutFlow *flow = CheckoutFlow::start(this, std::move(hooks));
    // When the flow does not start it gives nullptr and nothing is connected.
    if (!flow)
        return;
    connect(flow, &CheckoutFlow::paymentMethodChosen, this, &CartScreen::setPaymentMethod);
    // Only a stored sale gets a receipt: printed at once or offered, as the settings say.
    connect(flow, &CheckoutFlow::saleStored, m_receipts, &ReceiptActions::afterSaleStored);
}

void CartScreen::_buildDrawer()
{
    // The scrim covers the whole screen behind the open drawer; a press on it closes the drawer
    // (eventFilter).
    m_scrim = new QWidget(this);
    m_scrim->setObjectName(QStringLiteral("drawerScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(Theme::Sales::drawerScrim());
    m_scrim->installEventFilter(this);
    m_scrim->hide();

    // The drawer stays hidden until opened: it is made once the screen has
    // shown, as the Sale tab's screen is made afresh at each visit and the
    // visit must not hold the window. A timer rather than a queued call: the
    // queued call ran in the same pass of the event loop as the screen's
    // first paint, with no input taken in between.
    QTimer::singleShot(drawerMakeDelayMs, this, [this] { (void)drawer(); });
}

ProductDrawer *CartScreen::drawer()
{
    // Made on the first call; every user goes through drawer(), so openDrawer and refresh work
    // even before the timer in _buildDrawer has fired.
    if (m_drawer)
        return m_drawer;
    m_drawer = new ProductDrawer(this);
    m_drawer->hide();
    // Placed as soon as it exists, so it has the right geometry before it is first shown.
    _placeDrawer();
    connect(m_drawer, &ProductDrawer::searchEdited, this, &CartScreen::_filterDrawer);
    connect(m_drawer, &ProductDrawer::categoryTapped, this, &CartScreen::_filterByCategory);
    connect(m_drawer, &ProductDrawer::allTapped, this, [this] {
        m_drawer->searchField()->clear();
        _filterByCategory(QString());
    });
    connect(m_drawer, &ProductDrawer::cancelTapped, this, &CartScreen::_drawerCancel);
    connect(m_drawer, &ProductDrawer::tileTapped, this, [this](const QString &barcode) {
        // A tapped tile adds its product as a scan of its barcode would, then the focus goes back
        // to the scan field.
        afterEdit([&] { _findBarcodeItem(barcode); });
        focusScanField();
    });
    return m_drawer;
}

// ---- drawing -----------------------------------------------------------------------

void CartScreen::build()
{
    const AppData &data = appData();
    // m_receipts is checked because it is made in _buildAppBar.
    if (m_receipts)
        m_receipts->refresh();
    // At a global quantity of zero the app bar gets nullopt; 3 gives "3.00".
    drawAppBar(data.sale.globalSalesQuantity != 0.0
                   ? std::optional<QString>(fixedText(data.sale.globalSalesQuantity, 2))
                   : std::nullopt);

    m_customerBar->setVisible(m_customerBarShown);
    m_dateLabel->setText(data.sale.salesDateShort);

    drawList();
    _showHeldButtons();

    m_progress->setVisible(m_busy);
    // The busy property and the new style sheet let CHECKOUT look busy while a sale is stored.
    m_checkout->setProperty("busy", m_busy);
    m_checkout->setStyleSheet(Theme::Sales::posButton(m_busy));
    fitTotal();
    // The tiles follow the basket while they are seen; opening syncs them.
    if (isDrawerOpen())
        m_drawer->sync();
}

void CartScreen::_showHeldButtons()
{
    const QList<SalesBasket::HeldSale> held = SalesBasket::heldSales(appData().business.currency);
    m_heldRow->setVisible(!held.isEmpty());
    // Held sales are compared with the shown ones by id and label, in order; when all match the
    // row is left as it is, so a redraw does not rebuild its buttons.
    bool same = held.size() == m_heldShown.size();
    for (qsizetype i = 0; same && i < held.size(); ++i)
        same = held.at(i).salesId == m_heldShown.at(i).salesId && held.at(i).label == m_heldShown.at(i).label;
    if (same)
        return;
    m_heldShown = held;
    // The tapped button may be the one going: it is taken out now and deleted later.
    while (m_heldLayout->count() > 1) {
        QLayoutItem *item = m_heldLayout->takeAt(0);
        if (QWidget *button = item->widget()) {
            button->hide();
            button->setParent(nullptr);
            button->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < held.size(); ++i) {
        auto *button = new QPushButton(held.at(i).label);
        button->setObjectName(QStringLiteral("heldSaleButton"));
        button->setProperty("salesId", held.at(i).salesId);
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(Theme::Sales::heldSaleButton());
        const QString id = held.at(i).salesId;
        connect(button, &QPushButton::clicked, this, [this, id] { _restoreHeld(id); });
        // Inserting at index i keeps the buttons in list order, ahead of the stretch.
        m_heldLayout->insertWidget(int(i), button);
    }
    orderTabs();
}

QList<QWidget *> CartScreen::tabsAfterList() const
{
    QList<QWidget *> buttons;
    for (int i = 0; i < m_heldLayout->count(); ++i) {
        // The stretch item has no widget and is skipped, so only held-sale buttons are returned.
        if (QWidget *button = m_heldLayout->itemAt(i)->widget())
            buttons << button;
    }
    return buttons;
}

void CartScreen::resizeEvent(QResizeEvent *event)
{
    BasketScreen::resizeEvent(event);
    // The scrim and the drawer follow the screen's new size.
    _placeDrawer();
}

void CartScreen::_placeDrawer()
{
    m_scrim->setGeometry(rect());
    // The drawer is never wider than the screen; with a width of 300 on a 1000-wide right-to-left
    // screen, x is 1000 - 300 = 700.
    const int w = std::min(ProductDrawer::drawerWidth, width());
    // The drawer comes from the leading edge: the right one in Arabic.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - w : 0;
    if (m_drawer)
        m_drawer->setGeometry(x, 0, w, height());
}

// ---- shared state --------------------------------------------------------------------

void CartScreen::setBusy(bool busy)
{
    m_busy = busy;
    // Each change of the busy flag redraws, so the strip and CHECKOUT show it at once.
    build();
}

void CartScreen::holdScans(bool held)
{
    scanQueue()->setHeld(held);
}

void CartScreen::setPaymentMethod(const QString &method)
{
    m_paymentMethod = method;
}

void CartScreen::setTotalText(const QString &text)
{
    m_totalText = text;
}

void CartScreen::setDiscountRate(double rate)
{
    m_discountRate = rate;
}

void CartScreen::resetAfterSale()
{
    // The reset runs now; the basket is cleared clearAfterResetMs later by a single-shot timer.
    resetState();
    // The catalogue is read again once the sale's stock has been stored.
    QTimer::singleShot(clearAfterResetMs, this, &CartScreen::_clearBasket);
}

void CartScreen::resetState()
{
    // The discount rate is reset along with the basket's state.
    m_discountRate = 0.0;
    afterEdit([this] { m_basket.resetState(); });
    focusScanField();
}

void CartScreen::clearBasket()
{
    _clearBasket();
}

void CartScreen::refresh()
{
    // A product added from here replaced the catalogue with the stored one,
    // which does not yet carry what the basket took.
    m_basket.reapplyIfReplaced();
    drawer()->showCategories();
    build();
    // The item search is emptied on the next pass of the event loop.
    QTimer::singleShot(0, this, [this] { itemSearchField()->clear(); });
}

void CartScreen::setCustomerBarShown(bool shown)
{
    m_customerBarShown = shown;
    build();
}

SalesBasket::LineSource CartScreen::_lineSource() const
{
    SalesBasket::LineSource source;
    source.paymentMethod = m_paymentMethod;
    // A total text that does not read as a number gives a bill amount of 0.
    source.billAmount = readNumber(m_totalText).value_or(0.0);
    return source;
}

// ---- focus -------------------------------------------------------------------------

bool CartScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Focus leaving the item search or the customer field by a click or by code goes back to the
    // scan field; Tab, Backtab and a popup taking the focus leave it where it went.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Tab goes where the cashier sends it.
        const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (reason != Qt::PopupFocusReason && !tabbed) {
            if (watched == itemSearchField()) {
                // Even if another field has the focus by then.
                QTimer::singleShot(focusReturnDelayMs, this, [this] { focusScanField(); });
            } else if (watched == m_customerField) {
                focusScanFieldSoon();
            }
        }
    }
    if (watched == m_checkout) {
        // A release before longPressMs stops the timer with m_longPressed still false, so the
        // click goes on to checkout.
        if (event->type() == QEvent::MouseButtonPress) {
            m_longPressed = false;
            m_longPress.start();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_longPress.stop();
        }
    }
    // A press on the scrim closes the drawer and is consumed, so nothing behind it gets the press.
    if (watched == m_scrim && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        return true;
    }
    return BasketScreen::eventFilter(watched, event);
}

// ---- scanning ----------------------------------------------------------------------

void CartScreen::_handleScan(const SalesBasket::AddResult &result)
{
    switch (result.outcome) {
    // Dropped and MissingSupplier scans are ignored without a message.
    case SalesBasket::ScanOutcome::Dropped:
    case SalesBasket::ScanOutcome::MissingSupplier: // a sale asks for no supplier
        return;
    case SalesBasket::ScanOutcome::Invalid:
        refuseScan(tr("INVALID BARCODE"), Toast::briefErrorDurationMs);
        return;
    case SalesBasket::ScanOutcome::Unknown:
    case SalesBasket::ScanOutcome::Added:
        break;
    }
    // result is captured by reference and is valid only while _handleScan runs.
    showScanned(result.code, [this, &result] { _afterAdding(result); });
}

void CartScreen::_findBarcodeItem(const QString &code)
{
    _afterAdding(m_basket.findBarcodeItem(code, _lineSource()));
}

void CartScreen::_afterAdding(const SalesBasket::AddResult &result)
{
    // An unknown code shows the error toast; any outcome other than Unknown or Added changes
    // nothing here.
    if (result.outcome == SalesBasket::ScanOutcome::Unknown) {
        Toast::show(this, tr("CAN'T FIND THIS ITEM"), Toast::Kind::Error, Toast::briefErrorDurationMs);
        return;
    }
    if (result.outcome == SalesBasket::ScanOutcome::Added)
        selectAdded(result.line, result.newLine);
}

// ---- item search and back-dating ----------------------------------------------------

void CartScreen::addPicked(const ProductsModel &product)
{
    // A pick from the item search is added with the same payment method and bill amount as a scan.
    _afterAdding(m_basket.addItem(product, _lineSource()));
}

void CartScreen::_pickSalesDate()
{
    // The picker may answer after this screen is gone, and the Sale tab's screen is made afresh at
    // each visit; the QPointer makes such an answer do nothing.
    QPointer<CartScreen> self(this);
    DatePicker::pickDateTime(
        this,
        [self](const QDateTime &moment) {
            if (!self)
                return;
            AppData &data = appData();
            data.sale.salesDateShort = moment.toString(shortDateFormat);
            // The seconds are dropped: a picked time of 14:37:52 is stored as 14:37:00, and the
            // label shows 14:37.
            data.sale.salesDateTime = QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(), 0))
                                          .toString(longDateFormat);
            data.sale.notifyChanged();
            DebugLog::write(QStringLiteral("Date ") + data.sale.salesDateTime);
        },
        QDateTime::currentDateTime());
}

// ---- customer -------------------------------------------------------------------------

void CartScreen::_chooseCustomer(int row)
{
    // A row outside the current suggestions is ignored.
    if (row < 0 || row >= m_customerRows.size())
        return;
    appData().sale.customerFieldController.setText(SalesBasket::chooseCustomer(m_customerRows.at(row)));
    focusScanField();
}

// ---- the drawer -------------------------------------------------------------------------

void CartScreen::openDrawer()
{
    // Placed first, so the geometry fits the current size and direction; the scrim is raised
    // before the drawer, which then sits above it.
    _placeDrawer();
    m_scrim->show();
    m_scrim->raise();
    ProductDrawer *shown = drawer();
    shown->showCategories();
    shown->show();
    shown->raise();
    shown->sync();
}

void CartScreen::closeDrawer()
{
    if (m_drawer)
        m_drawer->hide();
    m_scrim->hide();
}

bool CartScreen::isDrawerOpen() const
{
    // False while the drawer has not been made yet.
    return m_drawer && m_drawer->isVisible();
}

void CartScreen::_setDrawerProducts()
{
    // Calls are merged: while a refill is pending further calls do nothing, and one refill runs
    // drawerRefillDelayMs after the first.
    if (m_drawerRefillPending)
        return;
    m_drawerRefillPending = true;
    QTimer::singleShot(drawerRefillDelayMs, this, &CartScreen::_refillDrawerNow);
}

void CartScreen::_refillDrawerNow()
{
    m_basket.refillDrawer();
    m_basket.warmIndex();
    QTimer::singleShot(0, this, [this] { drawer()->searchField()->clear(); });
    m_drawerRefillPending = false;
    // m_drawerRefills counts the refills that have run.
    ++m_drawerRefills;
    build();
    Q_EMIT drawerRefilled();
}

void CartScreen::_filterDrawer(const QString &text)
{
    m_drawerFilterText = text;
    // Filtering always starts from the full catalogue, not from the list already shown.
    appData().catalogue.drawerProducts = SalesSearch::drawerSearch(appData().catalogue.products, text);
    build();
}

void CartScreen::_filterByCategory(const QString &name)
{
    QLineEdit *search = drawer()->searchField();
    search->setText(name);
    // The category name is put into the drawer's search field with the cursor at its end.
    search->setCursorPosition(int(name.size()));
    m_drawerFilterText = name;
    appData().catalogue.drawerProducts = SalesSearch::categoryFilter(appData().catalogue.products, name);
    build();
}

void CartScreen::_drawerCancel()
{
    // With an empty search, cancel closes the drawer; otherwise it empties the search on the next
    // loop pass, refills the drawer and leaves it open.
    if (drawer()->searchField()->text().isEmpty()) {
        closeDrawer();
    } else {
        QTimer::singleShot(0, this, [this] { drawer()->searchField()->clear(); });
        m_basket.refillDrawer();
    }
    build();
}

// ---- clearing and held sales ------------------------------------------------------------

void CartScreen::_clearBasket()
{
    // The discount and the item search are reset whatever the clear's outcome.
    m_discountRate = 0.0;
    itemSearchField()->clear();
    Status status;
    afterEdit([&] { status = m_basket.clearBasket(); });
    focusScanField();
    _setDrawerProducts();
    // A failed clear still resets the screen, then logs the error and shows the
    // unreadable-catalogue message.
    if (!status) {
        DebugLog::write(QStringLiteral("_getProducts error: ") + status.error());
        Toast::error(this, ProductCatalogue::OpResult{ProductCatalogue::Outcome::Unreadable, {}}.message().text());
    }
}

void CartScreen::clearAfterSale(const QList<StockDeltas::Delta> &storedStock)
{
    m_discountRate = 0.0;
    itemSearchField()->clear();
    // The basket is cleared with the stock the sale stored, so the bought products show it.
    afterEdit([&] { m_basket.clearAfterSale(storedStock); });
    focusScanField();
    _setDrawerProducts();
}

void CartScreen::clearConfirmed()
{
    _clearBasket();
}

void CartScreen::holdBasket()
{
    // When hold() fails the basket stays as it was and the screen only redraws.
    if (m_basket.hold())
        _clearBasket();
    else
        build();
}

void CartScreen::_restoreHeld(const QString &salesId)
{
    // A basket with lines is never dropped without asking; the held one stays
    // for a second tap.
    if (lineCount() > 0) {
        confirmClearBasket();
        return;
    }
    Status status;
    afterEdit([&] { status = m_basket.restoreHeld(salesId); });
    report(QStringLiteral("_restoreHeld"), status);
    // After a successful restore the last line is shown.
    if (status && lineCount() > 0)
        showLine(lineCount() - 1);
    focusScanField();
}

// ---- line edits -------------------------------------------------------------------------

void CartScreen::_displayPriceDialog(int index)
{
    const QList<CartListModel> &lines = appData().sale.cartList;
    // An index no longer in the basket opens no dialog.
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new ChangePriceDialog(lines.at(index).price, this);
    // The index is captured when the dialog opens; whatever line is at that index when a price is
    // chosen is the one updated.
    connect(dialog, &ChangePriceDialog::priceChosen, this, [this, index](double price) {
        afterEdit([&] { report(QStringLiteral("_updatePrice"), m_basket.updatePrice(index, price)); });
    });
    dialog->open();
}

void CartScreen::_displayProductNameDialog(int index)
{
    const QList<CartListModel> &lines = appData().sale.cartList;
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new ProductNameDialog(lines.at(index).item, this);
    connect(dialog, &ProductNameDialog::nameChosen, this, [this, index](const QString &name) {
        afterEdit([&] { report(QStringLiteral("_updateName"), m_basket.updateName(index, name)); });
    });
    dialog->open();
}

void CartScreen::removeLine(int index)
{
    itemSearchField()->clear();
    // On failure the error is reported; a true result resets the discount and the drawer's picked
    // counts and refills the drawer; a false one shows the last line.
    Result<bool> emptied = false;
    afterEdit([&] { emptied = m_basket.removeItem(index); });
    if (!emptied) {
        report(QStringLiteral("_removeItem"), Status::failure(emptied.error()));
    } else if (*emptied) {
        m_discountRate = 0.0;
        m_basket.clearDrawerQty();
        // The drawer's tiles show the picked counts just cleared.
        build();
        _setDrawerProducts();
    } else {
        showLine(lineCount() - 1);
    }
    focusScanField();
}
