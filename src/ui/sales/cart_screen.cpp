#include "ui/sales/cart_screen.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/sales_search.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"
#include "documents/images/product_image.h"
#include "ui/catalogue/add_product.h"
#include "ui/parties/add_customer.h"
#include "ui/printing/receipt_actions.h"
#include "ui/sales/basket_list.h"
#include "ui/sales/change_price_dialog.h"
#include "ui/sales/edit_quantity_dialog.h"
#include "ui/sales/product_drawer.h"
#include "ui/sales/product_name_dialog.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/basket_screen_parts.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/picture_dialog.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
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

const QString shortDateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString longDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

using BasketScreenParts::barButton;

// A suggestion of the item search: price (red) and category in the middle
// column, the details at the leading edge.
BasketScreenParts::SuggestionLook itemLook()
{
    BasketScreenParts::SuggestionLook look;
    look.cacheKey = QStringLiteral("itemRow:");
    look.noPictureColor = Theme::Colour::outline;
    look.middle = [](const ProductsModel &p) {
        return std::pair<QString, QString>{CartScreen::tr("Price") + QStringLiteral(": ") + fixedText(p.price, 2),
                                           CartScreen::tr("Category") + QStringLiteral(": ") + p.category};
    };
    return look;
}

} // namespace

// ---- start and end -------------------------------------------------------------

CartScreen::CartScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cartScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Sales::cartScreen());
    GlobalAssets::ensureLoaded();

    m_scanQueue = new ScanQueue(this, scanDelayMs);
    connect(m_scanQueue, &ScanQueue::codeScanned, this,
            [this](const QString &code) { _handleScan(m_basket.findBarcodeItem(code, _lineSource())); });
    connect(m_scanQueue, &ScanQueue::invalidScanned, this, [this](const QString &text) {
        SalesBasket::AddResult refused;
        refused.outcome = SalesBasket::ScanOutcome::Invalid;
        refused.code = text;
        _handleScan(refused);
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        holdBasket();
    });

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    // The strip keeps its 4 rows whether or not the bar runs.
    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progress);
    body->addWidget(strip);
    body->addWidget(_selectCustomer());
    body->addWidget(_selectItemToCart());
    m_basketList = new BasketList(this);
    body->addWidget(m_basketList, 1);
    body->addWidget(_salesHoldings());
    body->addWidget(_posButtons());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildAppBar());
    layout->addLayout(body, 1);
    _buildDrawer();

    connect(m_basketList, &BasketList::selected, this, &CartScreen::_onSelected);
    connect(m_basketList, &BasketList::pictureTapped, this, &CartScreen::_productImageDialog);
    connect(m_basketList, &BasketList::nameTapped, this, &CartScreen::_displayProductNameDialog);
    connect(m_basketList, &BasketList::priceTapped, this, &CartScreen::_displayPriceDialog);
    connect(m_basketList, &BasketList::quantityDialogTapped, this, &CartScreen::_displayQtyDialog);
    connect(m_basketList, &BasketList::quantityTyped, this, &CartScreen::_applyRowQuantity);
    connect(m_basketList, &BasketList::removeTapped, this, &CartScreen::_initRemove);
    connect(m_basketList, &BasketList::plusTapped, this, [this](int index) {
        _report(QStringLiteral("_updatePlusMinusQuantity"), m_basket.increaseQuantity(index));
        build();
    });
    connect(m_basketList, &BasketList::minusTapped, this, [this](int index) {
        _report(QStringLiteral("_updatePlusMinusQuantity"), m_basket.decreaseQuantity(index));
        build();
    });

    // The start, in the order of the sales screen's life.
    _checkLastPrint();
    AppData &data = appData();
    if (data.sale.salesId.isEmpty())
        data.sale.salesId = newSalesId();
    _focusScanField();
    _setDrawerProducts();
    m_basket.reloadPickedQty();
    m_basket.warmIndex();
    if (!data.sale.cartList.isEmpty())
        m_selectedRow = int(data.sale.cartList.size() - 1);
    build();
    if (!data.sale.cartList.isEmpty())
        QTimer::singleShot(0, this, [this] { m_basketList->jumpTo(int(appData().sale.cartList.size() - 1)); });
}

// The scan stream closes with the screen: a text still waiting is dropped.
CartScreen::~CartScreen() = default;

void CartScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        _focusScanField();
    }
}

void CartScreen::_checkLastPrint()
{
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(StoreKeys::lastPrint);
    if (text && text->has_value() && !(*text)->isEmpty())
        appData().sale.lastPrintAvailable = true;
}

// ---- the regions -----------------------------------------------------------------

QWidget *CartScreen::_buildAppBar()
{
    m_appBar = new AppBar(false, this);
    m_menuButton =
        barButton(QStringLiteral("menuButton"), appIcon(AppIcon::Menu, Theme::Colour::onPrimary), QString(), m_appBar);
    // The menu button leads the bar, before the title.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout()))
        row->insertWidget(0, m_menuButton);
    connect(m_menuButton, &QToolButton::clicked, this, &CartScreen::openDrawer);

    m_customerButton = barButton(QStringLiteral("customerButton"), appIcon(AppIcon::Person, Theme::Colour::onPrimary),
                                 tr("Enter customer details"), m_appBar);
    connect(m_customerButton, &QToolButton::clicked, this, [this] { setCustomerBarShown(!m_customerBarShown); });

    m_addProductButton = barButton(QStringLiteral("addProductButton"),
                                   appIcon(AppIcon::AddBox, Theme::Colour::onPrimary), tr("Add new product"), m_appBar);
    connect(m_addProductButton, &QToolButton::clicked, this, [this] {
        QPointer<CartScreen> self(this);
        MyNavigator::push(new AddProduct(appData().sale.unknownBarcode, [self] {
            if (self)
                self->refresh();
        }));
    });

    m_clearButton = barButton(QStringLiteral("clearBasketButton"),
                              appIcon(AppIcon::CartOutline, Theme::Colour::onPrimary), tr("Clear basket"), m_appBar);
    m_clearButton->setMinimumSize(44, 40);
    connect(m_clearButton, &QToolButton::clicked, this, &CartScreen::askClearBasket);
    m_badge = new QLabel(m_clearButton);
    m_badge->setObjectName(QStringLiteral("basketBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setStyleSheet(Theme::Sales::basketBadge());

    // "Export to PDF" and "Print last invoice" belong to the receipt actions, which keep their own flag.
    auto *receipts = new ReceiptActions(
        this, [this] { return m_busy; }, [this](bool busy) { setBusy(busy); });

    m_appBar->addAction(m_customerButton);
    m_appBar->addAction(m_addProductButton);
    m_appBar->addAction(receipts->shareButton());
    m_appBar->addAction(receipts->reprintButton());
    m_appBar->addAction(m_clearButton);
    return m_appBar;
}

QWidget *CartScreen::_selectCustomer()
{
    m_customerBar = new QFrame(this);
    m_customerBar->setObjectName(QStringLiteral("customerBar"));
    m_customerBar->setAttribute(Qt::WA_StyledBackground);
    m_customerBar->setStyleSheet(Theme::Sales::customerBar());
    m_customerField = new SuggestionField(m_customerBar);
    m_customerField->setObjectName(QStringLiteral("customerField"));
    m_customerField->setPlaceholderText(tr("Select customer / Mobile"));
    m_customerField->addAction(appIcon(AppIcon::Smartphone, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_customerField->setFillOnChoose(false);
    m_customerField->setProvider([this](const QString &text) { return _customerRows(text); });
    m_customerField->setText(appData().sale.customerFieldController.text());
    m_customerField->installEventFilter(this);
    connect(m_customerField, &SuggestionField::suggestionChosen, this, [this](int row) { _chooseCustomer(row); });
    connect(m_customerField, &QLineEdit::textEdited, this,
            [](const QString &text) { appData().sale.customerFieldController.setText(text); });
    connect(&appData().sale.customerFieldController, &TextController::textChanged, m_customerField,
            [this](const QString &text) {
                if (m_customerField->text() != text)
                    m_customerField->setText(text);
            });
    connect(m_customerField, &QLineEdit::returnPressed, this, &CartScreen::_focusScanField);
    // A tap on the field starts a new choice: the old one goes, flag included.
    connect(m_customerField, &SuggestionField::fieldClicked, this, [this] {
        SalesBasket::clearCustomerChoice();
        QTimer::singleShot(0, this, [] { appData().sale.customerFieldController.clear(); });
        build();
    });

    auto *cancel = barButton(QStringLiteral("customerCancel"), appIcon(AppIcon::Cancel, Theme::Colour::success),
                             QString(), m_customerBar);
    cancel->setAutoRaise(true);
    connect(cancel, &QToolButton::clicked, this, [this] {
        if (!m_customerField->text().isEmpty())
            QTimer::singleShot(0, this, [] { appData().sale.customerFieldController.clear(); });
        _focusScanField();
    });

    auto *addCustomer = barButton(QStringLiteral("addCustomerButton"), appIcon(AppIcon::Person, Theme::Colour::primary),
                                  tr("Add a new customer"), m_customerBar);
    addCustomer->setAutoRaise(true);
    // The new customer is found by the next search; nobody picks it here.
    connect(addCustomer, &QToolButton::clicked, this, [this] {
        m_customerField->clearFocus();
        QPointer<CartScreen> self(this);
        MyNavigator::push(new AddCustomer([self] {
            if (self)
                self->refresh();
        }));
    });

    auto *row = new QHBoxLayout(m_customerBar);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(m_customerField, 1);
    row->addWidget(cancel);
    row->addWidget(addCustomer);
    m_customerBar->setVisible(false);
    return m_customerBar;
}

QWidget *CartScreen::_selectItemToCart()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("itemBar"));
    bar->setStyleSheet(Theme::Sales::itemBar());
    m_itemSearch = BasketScreenParts::itemSearchField(
        bar, [this](const QString &text) { return _itemRows(text); },
        [this](int row) { return row >= 0 && row < m_itemRows.size() ? m_itemRows.at(row) : ProductRef(); },
        itemLook());
    m_itemSearch->installEventFilter(this);
    connect(m_itemSearch, &SuggestionField::suggestionChosen, this, [this](int row) { _pickItem(row); });
    // A search always starts from an empty field and the whole drawer.
    connect(m_itemSearch, &SuggestionField::fieldClicked, this, [this] {
        appData().catalogue.drawerProducts = appData().catalogue.products;
        m_itemSearch->clear();
        m_drawer->searchField()->clear();
        build();
    });

    auto *dateArea = new QWidget(bar);
    dateArea->setFixedWidth(200);
    m_dateLabel = new QLabel(dateArea);
    m_dateLabel->setObjectName(QStringLiteral("salesDateLabel"));
    m_dateLabel->setStyleSheet(Theme::Sales::salesDate());
    auto *calendar = barButton(QStringLiteral("calendarButton"), appIcon(AppIcon::Calendar, Theme::Colour::primary, 26),
                               QString(), dateArea);
    calendar->setAutoRaise(true);
    connect(calendar, &QToolButton::clicked, this, &CartScreen::_pickSalesDate);
    auto *dateLayout = new QHBoxLayout(dateArea);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->addStretch(1);
    dateLayout->addWidget(m_dateLabel);
    dateLayout->addWidget(calendar);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(m_itemSearch, 1);
    row->addWidget(dateArea);
    return bar;
}

QWidget *CartScreen::_salesHoldings()
{
    m_heldRow = new QScrollArea(this);
    m_heldRow->setObjectName(QStringLiteral("heldSalesRow"));
    m_heldRow->setFrameShape(QFrame::NoFrame);
    m_heldRow->setWidgetResizable(true);
    m_heldRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heldRow->setFixedHeight(54);
    auto *content = new QWidget(m_heldRow);
    m_heldLayout = new QHBoxLayout(content);
    m_heldLayout->setContentsMargins(0, 6, 6, 6);
    m_heldLayout->setSpacing(5);
    m_heldLayout->addStretch(1);
    m_heldRow->setWidget(content);
    m_heldRow->setVisible(false);
    return m_heldRow;
}

QWidget *CartScreen::_posButtons()
{
    const BasketScreenParts::PosBar parts = BasketScreenParts::posBar(
        this, QStringLiteral("basketTotalLabel"), scanMaxLength, [this](const QString &text) { submitScan(text); });
    QFrame *bar = parts.bar;
    m_scan = parts.scan;
    m_total = parts.total;

    m_checkout = new QPushButton(tr("CHECKOUT"), bar);
    m_checkout->setObjectName(QStringLiteral("checkoutButton"));
    m_checkout->setFixedSize(150, 47);
    m_checkout->setFocusPolicy(Qt::NoFocus);
    m_checkout->setCursor(Qt::PointingHandCursor);
    m_checkout->installEventFilter(this);
    connect(m_checkout, &QPushButton::clicked, this, [this] {
        if (m_longPressed) {
            m_longPressed = false;
            return;
        }
        if (!m_busy)
            Q_EMIT checkoutRequested();
    });

    parts.row->addWidget(m_checkout);
    return bar;
}

void CartScreen::_buildDrawer()
{
    m_scrim = new QWidget(this);
    m_scrim->setObjectName(QStringLiteral("drawerScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(Theme::Sales::drawerScrim());
    m_scrim->installEventFilter(this);
    m_scrim->hide();

    m_drawer = new ProductDrawer(this);
    m_drawer->hide();
    connect(m_drawer, &ProductDrawer::searchEdited, this, &CartScreen::_filterDrawer);
    connect(m_drawer, &ProductDrawer::categoryTapped, this, &CartScreen::_filterByCategory);
    connect(m_drawer, &ProductDrawer::allTapped, this, [this] {
        m_drawer->searchField()->clear();
        _filterByCategory(QString());
    });
    connect(m_drawer, &ProductDrawer::cancelTapped, this, &CartScreen::_drawerCancel);
    connect(m_drawer, &ProductDrawer::tileTapped, this, [this](const QString &barcode) {
        _findBarcodeItem(barcode);
        _focusScanField();
        build();
    });
}

// ---- drawing -----------------------------------------------------------------------

void CartScreen::build()
{
    const AppData &data = appData();
    m_addProductButton->setVisible(!data.sale.unknownBarcode.isEmpty());
    if (ReceiptActions *receipts = ReceiptActions::of(this))
        receipts->refresh();

    const bool counted = data.sale.globalSalesQuantity != 0.0;
    m_badge->setVisible(counted);
    if (counted) {
        m_badge->setText(fixedText(data.sale.globalSalesQuantity, 2));
        m_badge->adjustSize();
        m_badge->resize(std::max(16, m_badge->width()), 16);
        m_badge->move(m_clearButton->width() - m_badge->width(), 0);
    }

    m_customerBar->setVisible(m_customerBarShown);
    m_dateLabel->setText(data.sale.salesDateShort);

    if (m_selectedRow >= data.sale.cartList.size())
        m_selectedRow = std::max(0, int(data.sale.cartList.size()) - 1);
    m_basketList->draw(data.sale.cartList, m_selectedRow);
    _showHeldButtons();

    m_progress->setVisible(m_busy);
    m_checkout->setProperty("busy", m_busy);
    m_checkout->setStyleSheet(Theme::Sales::posButton(m_busy));
    _fitTotal();
    // The tiles follow the basket while they are seen; opening syncs them.
    if (m_drawer->isVisible())
        m_drawer->sync();
}

void CartScreen::_fitTotal()
{
    BasketScreenParts::fitTotal(m_total, appData().business.currency + QLatin1Char(' ')
                                             + fixedText(SalesBasket::basketTotal(), 2));
}

void CartScreen::_showHeldButtons()
{
    const QList<SalesBasket::HeldSale> held = SalesBasket::heldSales(appData().business.currency);
    m_heldRow->setVisible(!held.isEmpty());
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
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(Theme::Sales::heldSaleButton());
        const QString id = held.at(i).salesId;
        connect(button, &QPushButton::clicked, this, [this, id] { _restoreHeld(id); });
        m_heldLayout->insertWidget(int(i), button);
    }
}

void CartScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _placeDrawer();
    _fitTotal();
    if (m_badge->isVisible())
        m_badge->move(m_clearButton->width() - m_badge->width(), 0);
}

void CartScreen::_placeDrawer()
{
    m_scrim->setGeometry(rect());
    const int w = std::min(ProductDrawer::drawerWidth, width());
    // The drawer comes from the leading edge: the right one in Arabic.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - w : 0;
    m_drawer->setGeometry(x, 0, w, height());
}

// ---- shared state --------------------------------------------------------------------

void CartScreen::setBusy(bool busy)
{
    m_busy = busy;
    build();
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
    resetState();
    // The catalogue is read again once the sale's stock has been stored.
    QTimer::singleShot(clearAfterResetMs, this, &CartScreen::_clearBasket);
}

void CartScreen::resetState()
{
    m_basket.resetState();
    m_discountRate = 0.0;
    _focusScanField();
    build();
}

void CartScreen::clearBasket()
{
    _clearBasket();
}

void CartScreen::refreshAmount()
{
    build();
}

void CartScreen::refresh()
{
    // A product added from here replaced the catalogue with the stored one,
    // which does not yet carry what the basket took.
    m_basket.reapplyIfReplaced();
    m_drawer->showCategories();
    build();
    QTimer::singleShot(0, this, [this] { m_itemSearch->clear(); });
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
    source.billAmount = readNumber(m_totalText).value_or(0.0);
    return source;
}

void CartScreen::_report(const QString &operation, const Status &status)
{
    if (!status)
        DebugLog::write(operation + QStringLiteral(" error: ") + status.error());
}

// ---- focus -------------------------------------------------------------------------

void CartScreen::_focusScanField()
{
    m_scan->setFocus(Qt::OtherFocusReason);
}

bool CartScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason) {
            if (watched == m_itemSearch) {
                // Even if another field has the focus by then.
                QTimer::singleShot(focusReturnDelayMs, this, &CartScreen::_focusScanField);
            } else if (watched == m_customerField) {
                QTimer::singleShot(0, this, [this] {
                    // Another text field the user went to keeps the focus.
                    QWidget *now = QApplication::focusWidget();
                    if (!qobject_cast<QLineEdit *>(now) && !qobject_cast<QAbstractSpinBox *>(now))
                        _focusScanField();
                });
            }
        }
    }
    if (watched == m_checkout) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_longPressed = false;
            m_longPress.start();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_longPress.stop();
        }
    }
    if (watched == m_scrim && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- scanning ----------------------------------------------------------------------

void CartScreen::submitScan(const QString &text)
{
    m_scanQueue->submit(text);
}

void CartScreen::_handleScan(const SalesBasket::AddResult &result)
{
    switch (result.outcome) {
    case SalesBasket::ScanOutcome::Dropped:
        return;
    case SalesBasket::ScanOutcome::Invalid:
        Toast::show(this, tr("INVALID BARCODE"), Toast::Kind::Error, Toast::briefErrorDurationMs);
        m_itemSearch->clear();
        build();
        return;
    case SalesBasket::ScanOutcome::Unknown:
    case SalesBasket::ScanOutcome::Added:
        break;
    }
    _focusScanField();
    // The field shows the code, without opening its suggestions.
    m_itemSearch->setText(result.code);
    _afterAdding(result);
    m_itemSearch->setCursorPosition(int(m_itemSearch->text().size()));
    build();
}

void CartScreen::_findBarcodeItem(const QString &code)
{
    _afterAdding(m_basket.findBarcodeItem(code, _lineSource()));
}

void CartScreen::_afterAdding(const SalesBasket::AddResult &result)
{
    if (result.outcome == SalesBasket::ScanOutcome::Unknown) {
        Toast::show(this, tr("CAN'T FIND THIS ITEM"), Toast::Kind::Error, Toast::briefErrorDurationMs);
        return;
    }
    if (result.outcome != SalesBasket::ScanOutcome::Added)
        return;
    m_selectedRow = result.line;
    m_basketList->draw(appData().sale.cartList, m_selectedRow);
    // The first line of an empty basket needs no jump.
    if (!result.newLine || appData().sale.cartList.size() > 1)
        m_basketList->jumpTo(result.line);
}

void CartScreen::_onSelected(int index)
{
    m_selectedRow = index;
    build();
}

// ---- item search and back-dating ----------------------------------------------------

QStringList CartScreen::_itemRows(const QString &text)
{
    m_itemRows = SalesSearch::searchItems(appData().catalogue.products, text);
    QStringList rows;
    rows.reserve(m_itemRows.size());
    for (const ProductRef &p : m_itemRows)
        rows << p->item + QLatin1Char('\n') + p->barcode;
    return rows;
}

void CartScreen::_pickItem(int row)
{
    if (row < 0 || row >= m_itemRows.size())
        return;
    const ProductRef picked = m_itemRows.at(row);
    _afterAdding(m_basket.addItem(*picked, _lineSource()));
    QTimer::singleShot(0, this, [this] { m_itemSearch->clear(); });
    _focusScanField();
    build();
}

void CartScreen::_pickSalesDate()
{
    QPointer<CartScreen> self(this);
    DatePicker::pickDateTime(
        this,
        [self](const QDateTime &moment) {
            if (!self)
                return;
            AppData &data = appData();
            data.sale.salesDateShort = moment.toString(shortDateFormat);
            data.sale.salesDateTime = QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(), 0))
                                          .toString(longDateFormat);
            self->build();
            DebugLog::write(QStringLiteral("Date ") + data.sale.salesDateTime);
        },
        QDateTime::currentDateTime());
}

// ---- customer -------------------------------------------------------------------------

QStringList CartScreen::_customerRows(const QString &text)
{
    const QList<CustomerListModel> &customers = appData().lists.customers;
    m_customerRows.clear();
    QStringList rows;
    for (qsizetype i : SalesSearch::searchCustomers(customers, text)) {
        const CustomerListModel &c = customers.at(i);
        m_customerRows.append(c);
        rows << c.name + QLatin1Char('\n') + tr("Contact number") + QStringLiteral(": ") + c.contactNo
                    + QLatin1Char('\n') + tr("Tax number") + QStringLiteral(": ") + c.taxNo;
    }
    return rows;
}

void CartScreen::_chooseCustomer(int row)
{
    if (row < 0 || row >= m_customerRows.size())
        return;
    appData().sale.customerFieldController.setText(SalesBasket::chooseCustomer(m_customerRows.at(row)));
    build();
    _focusScanField();
}

// ---- the drawer -------------------------------------------------------------------------

void CartScreen::openDrawer()
{
    _placeDrawer();
    m_scrim->show();
    m_scrim->raise();
    m_drawer->showCategories();
    m_drawer->show();
    m_drawer->raise();
    m_drawer->sync();
}

void CartScreen::closeDrawer()
{
    m_drawer->hide();
    m_scrim->hide();
}

bool CartScreen::isDrawerOpen() const
{
    return m_drawer->isVisible();
}

void CartScreen::_setDrawerProducts()
{
    if (m_drawerRefillPending)
        return;
    m_drawerRefillPending = true;
    QTimer::singleShot(drawerRefillDelayMs, this, &CartScreen::_refillDrawerNow);
}

void CartScreen::_refillDrawerNow()
{
    m_basket.refillDrawer();
    m_basket.warmIndex();
    QTimer::singleShot(0, this, [this] { m_drawer->searchField()->clear(); });
    m_drawerRefillPending = false;
    ++m_drawerRefills;
    build();
    Q_EMIT drawerRefilled();
}

void CartScreen::_filterDrawer(const QString &text)
{
    m_drawerFilterText = text;
    appData().catalogue.drawerProducts = SalesSearch::drawerSearch(appData().catalogue.products, text);
    build();
}

void CartScreen::_filterByCategory(const QString &name)
{
    QLineEdit *search = m_drawer->searchField();
    search->setText(name);
    search->setCursorPosition(int(name.size()));
    m_drawerFilterText = name;
    appData().catalogue.drawerProducts = SalesSearch::categoryFilter(appData().catalogue.products, name);
    build();
}

void CartScreen::_drawerCancel()
{
    if (m_drawer->searchField()->text().isEmpty()) {
        closeDrawer();
    } else {
        QTimer::singleShot(0, this, [this] { m_drawer->searchField()->clear(); });
        m_basket.refillDrawer();
    }
    build();
}

// ---- clearing and held sales ------------------------------------------------------------

void CartScreen::askClearBasket()
{
    if (appData().sale.cartList.isEmpty()) {
        _clearBasket();
        return;
    }
    _initClearBasket([this] { _clearBasket(); });
}

void CartScreen::_initClearBasket(std::function<void()> onYes)
{
    ConfirmDialog *dialog = BasketScreenParts::askClearBasket(this, std::move(onYes));
    dialog->setObjectName(QStringLiteral("clearBasketDialog"));
}

void CartScreen::_clearBasket()
{
    m_discountRate = 0.0;
    m_itemSearch->clear();
    const Status status = m_basket.clearBasket();
    _focusScanField();
    _setDrawerProducts();
    build();
    if (!status) {
        DebugLog::write(QStringLiteral("_getProducts error: ") + status.error());
        Toast::error(this, ProductCatalogue::OpResult{ProductCatalogue::Outcome::Unreadable, {}}.message().text());
    }
}

void CartScreen::holdBasket()
{
    if (m_basket.hold())
        _clearBasket();
    else
        build();
}

void CartScreen::_restoreHeld(const QString &salesId)
{
    // A basket with lines is never dropped without asking; the held one stays
    // for a second tap.
    if (!appData().sale.cartList.isEmpty()) {
        _initClearBasket([this] { _clearBasket(); });
        return;
    }
    const Status status = m_basket.restoreHeld(salesId);
    _report(QStringLiteral("_restoreHeld"), status);
    if (status && !appData().sale.cartList.isEmpty()) {
        m_selectedRow = int(appData().sale.cartList.size() - 1);
        m_basketList->draw(appData().sale.cartList, m_selectedRow);
        m_basketList->jumpTo(m_selectedRow);
    }
    _focusScanField();
    build();
}

// ---- line edits -------------------------------------------------------------------------

void CartScreen::_displayQtyDialog(int index)
{
    const QList<CartListModel> &lines = appData().sale.cartList;
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new EditQuantityDialog(fixedText(lines.at(index).itemQty, 3), lines.at(index).price, this);
    connect(dialog, &EditQuantityDialog::quantityChosen, this, [this, index](double q) {
        _report(QStringLiteral("_updateQuantity"), m_basket.updateQuantity(index, q));
        build();
    });
    dialog->open();
}

void CartScreen::_displayPriceDialog(int index)
{
    const QList<CartListModel> &lines = appData().sale.cartList;
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new ChangePriceDialog(lines.at(index).price, this);
    connect(dialog, &ChangePriceDialog::priceChosen, this, [this, index](double price) {
        _report(QStringLiteral("_updatePrice"), m_basket.updatePrice(index, price));
        build();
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
        _report(QStringLiteral("_updateName"), m_basket.updateName(index, name));
        build();
    });
    dialog->open();
}

void CartScreen::_productImageDialog(int index)
{
    const QList<CartListModel> &lines = appData().sale.cartList;
    if (index < 0 || index >= lines.size() || lines.at(index).image.isEmpty())
        return;
    auto *dialog = new PictureDialog(ProductImage::pathOf(lines.at(index).image), this);
    dialog->open();
}

void CartScreen::_applyRowQuantity(int index, const QString &text)
{
    if (const std::optional<double> q = BasketEdits::rowQuantity(text))
        _report(QStringLiteral("_updatePlusMinusQuantity"), m_basket.updateQuantity(index, *q));
    build();
}

void CartScreen::_initRemove(int index)
{
    if (m_busy)
        return;
    QPointer<CartScreen> self(this);
    ConfirmDialog *dialog = BasketScreenParts::askRemoveItem(this, [self, index] {
        if (self && !self->m_busy)
            self->_removeItem(index);
    });
    dialog->setObjectName(QStringLiteral("removeItemDialog"));
}

void CartScreen::_removeItem(int index)
{
    m_itemSearch->clear();
    const Result<bool> emptied = m_basket.removeItem(index);
    if (!emptied) {
        _report(QStringLiteral("_removeItem"), Status::failure(emptied.error()));
    } else if (*emptied) {
        m_discountRate = 0.0;
        m_basket.clearDrawerQty();
        _setDrawerProducts();
    } else {
        m_selectedRow = int(appData().sale.cartList.size() - 1);
        m_basketList->draw(appData().sale.cartList, m_selectedRow);
        m_basketList->jumpTo(m_selectedRow);
    }
    _focusScanField();
    build();
}
