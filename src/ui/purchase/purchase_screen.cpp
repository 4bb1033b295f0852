/*
 * Shows the purchase basket on top of BasketScreen: a supplier bar, a date and invoice header, an
 * item search, the basket list and an ADD PURCHASE bar. basketSetup hands BasketScreen callables
 * that read and edit AppData's purchaseCartList through PurchaseBasket, so the rows are drawn
 * again from AppData each time build runs. Scans and picked items go to PurchaseBasket with a
 * LineSource made from the header fields, and _afterAdding turns the outcome into a toast or a
 * selected row. Checkout opens PurchaseCheckoutDialog, then stores the purchase off the UI thread
 * while the scan queue is held. _afterStored empties the screen before it releases the queue.
 */
#include "ui/purchase/purchase_screen.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/debug_log.h"
#include "ui/basket/basket_list.h"
#include "ui/parties/add_supplier.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/basket_styles.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using BasketScreenParts::barButton;
using BasketScreenParts::isolated;

// A suggestion of the item search: cost (red) and price in the middle column,
// the details at the trailing edge.
BasketScreenParts::SuggestionLook purchaseItemLook()
{
    BasketScreenParts::SuggestionLook look;
    // The prefix keeps these suggestions' cached entries apart from those of other searches.
    look.cacheKey = QStringLiteral("purchaseItem:");
    look.noPictureColor = Theme::Colour::success;
    look.detailsAtEnd = true;
    // The middle column shows the cost on its first line and the price on its second, each to two
    // decimals.
    look.middle = [](const ProductsModel &p) {
        return std::pair<QString, QString>{
            PurchaseScreen::tr("Cost") + QStringLiteral(": ") + isolated(fixedText(p.cost, 2)),
            PurchaseScreen::tr("Price") + QStringLiteral(": ") + isolated(fixedText(p.price, 2))};
    };
    return look;
}

// The badge's text at the largest of 14, 12 and 11 pixels that fits 50 wide,
// 6 of them taken by its padding.
void fitBadge(QLabel *badge)
{
    namespace Size = Theme::TextSize;
    QFont font = badge->font();
    font.setBold(true);
    // For example, a text that fits 44 pixels at 14 pixels keeps 14; a longer one falls to 12,
    // then to 11.
    font.setPixelSize(
        BasketScreenParts::fittingPixelSize(font, badge->text(), 50 - 6, {Size::body, Size::small, Size::caption}));
    badge->setFont(font);
    // The width is the text's advance plus 8, kept between 14 and 50; an advance of 20 gives a
    // badge 28 wide, and it is always 18 high.
    badge->resize(std::clamp(QFontMetrics(font).horizontalAdvance(badge->text()) + 8, 14, 50), 18);
}

BasketRow::Look rowLook()
{
    BasketRow::Look look;
    look.name = QStringLiteral("purchaseRow");
    look.rowStyle = Theme::Purchase::purchaseRow();
    look.numberStyle = &Theme::Purchase::rowNumber;
    look.noPicture = Theme::Colour::success;
    look.pictureAlwaysPoints = false;
    look.nameStyle = Theme::Purchase::rowName();
    look.fitName = true;
    // The cost and stock columns are 150 wide; the tax column has no width given.
    look.columns = {{QStringLiteral("rowCost"), 150}, {QStringLiteral("rowStock"), 150}, {QStringLiteral("rowTax")}};
    look.quantityBoxStyle = Theme::Purchase::quantityBox();
    look.stepColour = Theme::Colour::error;
    look.quantityBoxSize = QSize(150, 30);
    look.quantityBoxSpacing = 0;
    look.dialogIconSize = 24;
    look.lineSpacing = 6;
    look.valueSpacing = 6;
    look.removeGap = 10;
    look.removeTrail = 50;
    return look;
}

BasketRow::Line purchaseRowLine(const PurchaseCartListModel &line)
{
    const QString plain = Theme::Basket::rowValue();
    // Image, name, barcode and quantity come first, then three value cells with their styles; the
    // stock cell's style depends on whether onHandQty is above zero, so 0 or a negative stock
    // takes the other one.
    return {line.image,
            line.item,
            line.barcode,
            line.itemQty,
            {{QLatin1Char(' ') + PurchaseScreen::tr("Cost") + QStringLiteral(": ") + isolated(fixedText(line.cost, 2))
                  + QLatin1Char(' '),
              plain},
             {PurchaseScreen::tr("Stock") + QStringLiteral(": ") + isolated(fixedText(line.onHandQty, 2)),
              Theme::Purchase::rowStock(line.onHandQty > 0.0)},
             {QLatin1Char(' ') + PurchaseScreen::tr("Tax") + QStringLiteral(": ")
                  + isolated(fixedText(line.taxRate, 2) + QLatin1Char('%')),
              plain}}};
}

// EDIT QUANTITY of a purchase line: DONE and Enter refuse with their own words.
QuantityDialog::Rules purchaseQuantityRules()
{
    QuantityDialog::Rules rules;
    rules.name = QStringLiteral("purchaseQuantityDialog");
    rules.valid = &PurchaseEdits::validQuantity;
    // Pressing DONE with a bad quantity and pressing Enter show different messages.
    rules.refusedOnDone = PurchaseEdits::enterValidQuantity();
    rules.refusedOnEnter = PurchaseEdits::enterQuantity();
    rules.hints = Qt::ImhFormattedNumbersOnly;
    return rules;
}

} // namespace

// ---- start and end -------------------------------------------------------------

BasketScreen::Setup PurchaseScreen::basketSetup()
{
    Setup setup;
    setup.rows = rowLook();
    // In order: the line count, the row at an index, the same quantity rules for every row, the
    // three quantity edits and the row's quantity, all read from or applied to AppData's cart.
    setup.lines = {[] { return int(appData().purchase.purchaseCartList.size()); },
                   [](int index) { return purchaseRowLine(appData().purchase.purchaseCartList.at(index)); },
                   [](int) { return purchaseQuantityRules(); },
                   &PurchaseBasket::increaseQuantity,
                   &PurchaseBasket::decreaseQuantity,
                   &PurchaseBasket::updateQuantity,
                   &PurchaseEdits::rowQuantity};
    setup.total = [] { return PurchaseBasket::totalText(appData().business.currency); };
    setup.searchItems = [](const QString &text) {
        return PurchaseSearch::searchItems(appData().catalogue.products, text);
    };
    // A code names a product only when PurchaseBasket finds a catalogue entry for it.
    setup.namesProduct = [](const QString &code) { return PurchaseBasket::productOf(code) != nullptr; };
    setup.fitBadge = &fitBadge;
    setup.badgeStyle = Theme::Purchase::basketBadge();
    setup.clearButtonWidth = 56;
    return setup;
}

PurchaseScreen::PurchaseScreen(QWidget *parent) : BasketScreen(basketSetup(), parent)
{
    setObjectName(QStringLiteral("purchaseScreen"));
    setStyleSheet(Theme::Purchase::purchaseScreen());
    // An unreadable scan is refused with the invalid-barcode message.
    connect(scanQueue(), &ScanQueue::invalidScanned, this,
            [this] { refuseScan(PurchaseBasket::invalidBarcode().text(), Toast::errorDurationMs); });
    connect(scanQueue(), &ScanQueue::codeScanned, this, [this](const QString &code) {
        // Each scanned code is looked up with the header and payment as they are at that moment.
        showScanned(code, [this, &code] { _afterAdding(PurchaseBasket::findBarcodeItem(code, _lineSource())); });
    });

    // The strip runs while a purchase is being stored.
    m_progress = addStrip();
    // The progress strip is hidden until setBusy shows it.
    m_progress->hide();
    // The body is filled top to bottom: supplier, header, item search, basket, then the total and
    // ADD PURCHASE.
    body()->addWidget(_selectSupplier());
    body()->addWidget(_headerContent());
    body()->addWidget(_selectItemToCart());
    addBasketList();
    body()->addWidget(_posButtons());
    _buildAppBar();

    // The start, in the order of the screen's life.
    PurchaseBasket::ensurePurchaseId();
    const AppData &data = appData();
    // The date and invoice come from AppData, so a purchase in progress keeps them when the screen
    // is built again.
    m_dateField->setText(data.purchase.purchaseDate);
    m_invoiceField->setText(data.purchase.purchaseInvoiceNo);
    focusScanField();
    // A catalogue read again while the tab was away shows the basket's units again.
    PurchaseBasket::reapplyIfReplaced();
    // The screen follows AppData's purchase and business parts.
    follow({&appData().purchase, &appData().business});
    startAtLastLine();
}

// ---- the regions -----------------------------------------------------------------

void PurchaseScreen::_buildAppBar()
{
    AppBar *appBar = makeAppBar();
    appBar->addAction(addProductButton());
    appBar->addAction(clearButton());
}

QWidget *PurchaseScreen::_selectSupplier()
{
    const Bar bar = makeBar(QStringLiteral("supplierBar"), Theme::Purchase::fieldBar(), QMargins(10, 6, 10, 2));
    // The small spacing keeps the add-supplier button close to the field.
    bar.row->setSpacing(2);
    // Its cross takes only the text: the supplier already picked stays.
    m_supplierField =
        addPartyField(bar, QStringLiteral("supplierField"), QStringLiteral("supplierCancel"),
                      tr("Select supplier / Mobile"), appData().purchase.supplierFieldController,
                      partySuggestions(appData().lists.suppliers, &PurchaseSearch::searchSuppliers, m_supplierRows),
                      [this](int row) { _chooseSupplier(row); });
    // A tap starts the header again: supplier, then Date, then Invoice#.
    connect(m_supplierField, &SuggestionField::fieldClicked, this, [this] {
        // Date and invoice are emptied before PurchaseBasket handles the tap, so the header is
        // filled again from the supplier onwards.
        m_dateField->clear();
        m_invoiceField->clear();
        PurchaseBasket::supplierFieldTapped();
        // The controller is cleared on the next pass of the event loop, after the click has been
        // handled.
        QTimer::singleShot(0, this, [] { appData().purchase.supplierFieldController.clear(); });
    });

    auto *addSupplier = barButton(QStringLiteral("addSupplierButton"), appIcon(AppIcon::Person, Theme::Colour::primary),
                                  tr("Add a new supplier"), bar.frame);
    addSupplier->setAutoRaise(true);
    connect(addSupplier, &QToolButton::clicked, this, [this] {
        // AddSupplier may call back after this screen is gone; the QPointer turns that call into
        // nothing.
        QPointer<PurchaseScreen> self(this);
        MyNavigator::push(new AddSupplier([self] {
            if (self)
                self->refresh();
        }));
    });
    bar.row->addWidget(addSupplier);
    return bar.frame;
}

QWidget *PurchaseScreen::_headerContent()
{
    const Bar bar = makeBar(QStringLiteral("headerBar"), Theme::Purchase::fieldBar(), QMargins(10, 4, 10, 2));
    bar.row->setSpacing(10);
    m_dateField = new QLineEdit(bar.frame);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    // The date cannot be typed; the event filter opens the picker instead.
    m_dateField->setReadOnly(true);
    m_dateField->setCursor(Qt::PointingHandCursor);
    const QString date = tr("Date");
    m_dateField->setPlaceholderText(date);
    m_dateField->setToolTip(date);
    m_dateField->addAction(appIcon(AppIcon::Calendar, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_dateField->installEventFilter(this);

    m_invoiceField = new QLineEdit(bar.frame);
    m_invoiceField->setObjectName(QStringLiteral("invoiceField"));
    const QString invoice = tr("Invoice#");
    m_invoiceField->setPlaceholderText(invoice);
    m_invoiceField->setToolTip(invoice);
    m_invoiceField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_invoiceField->addAction(appIcon(AppIcon::Document, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_invoiceField->installEventFilter(this);
    // textEdited fires only on the user's edits, so a setText from code does not reach
    // invoiceEdited.
    connect(m_invoiceField, &QLineEdit::textEdited, this,
            [](const QString &text) { PurchaseBasket::invoiceEdited(text); });
    // Enter in the invoice field moves on to the scan field.
    connect(m_invoiceField, &QLineEdit::returnPressed, this, &PurchaseScreen::focusScanField);

    bar.row->addWidget(m_dateField, 1);
    bar.row->addWidget(m_invoiceField, 1);
    return bar.frame;
}

QWidget *PurchaseScreen::_selectItemToCart()
{
    const Bar bar = makeBar(QStringLiteral("itemBar"), Theme::Purchase::fieldBar(), QMargins(10, 4, 10, 6));
    bar.row->setSpacing(2);
    SuggestionField *search = addItemSearch(bar, purchaseItemLook());
    connect(search, &SuggestionField::fieldClicked, this, [this, search] {
        // A tap on the item search empties it and draws the screen again.
        search->clear();
        build();
    });
    auto *cancel = barButton(QStringLiteral("itemSearchCancel"), appIcon(AppIcon::Cancel, Theme::Colour::success),
                             QString(), bar.frame);
    cancel->setAutoRaise(true);
    connect(cancel, &QToolButton::clicked, this, [this, search] {
        // The clear is queued on the search field's own timer, so it runs after the click and
        // never after the field is gone.
        QTimer::singleShot(0, search, [search] { search->clear(); });
        focusScanField();
    });
    bar.row->addWidget(cancel);
    return bar.frame;
}

QWidget *PurchaseScreen::_posButtons()
{
    const PosBar parts = makePosBar(QStringLiteral("purchaseTotalLabel"), QStringLiteral("addPurchaseButton"),
                                    QLatin1Char(' ') + tr("ADD PURCHASE") + QLatin1Char(' '), QSize(200, 47));
    scanField()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhUppercaseOnly);
    m_addPurchase = parts.action;
    // The button starts in its not-busy style.
    m_addPurchase->setStyleSheet(Theme::Sales::posButton(false));
    connect(m_addPurchase, &QPushButton::clicked, this, &PurchaseScreen::addPurchase);
    return parts.bar;
}

// ---- drawing -----------------------------------------------------------------------

void PurchaseScreen::build()
{
    // The badge, then the list, then the total, all drawn from the current AppData.
    drawAppBar(PurchaseBasket::quantityBadge());
    drawList();
    fitTotal();
}

// ---- state and helpers ---------------------------------------------------------------

PurchaseBasket::Header PurchaseScreen::_header() const
{
    PurchaseBasket::Header header;
    header.date = m_dateField->text();
    header.invoiceNo = m_invoiceField->text();
    return header;
}

PurchaseBasket::LineSource PurchaseScreen::_lineSource() const
{
    PurchaseBasket::LineSource source;
    source.header = _header();
    source.paymentMethod = m_paymentMethod;
    // An empty or unreadable total counts as 0.0.
    source.billAmount = readNumber(m_fields.totalText).value_or(0.0);
    return source;
}

void PurchaseScreen::_showToast(const LocalText &text)
{
    // General refusals show for the brief error time; barcode ones use the longer errorDurationMs.
    Toast::show(this, text.text(), Toast::Kind::Error, Toast::briefErrorDurationMs);
}

void PurchaseScreen::_showBarcodeToast(const LocalText &text)
{
    Toast::show(this, text.text(), Toast::Kind::Error, Toast::errorDurationMs);
}

void PurchaseScreen::refresh()
{
    // A product added from here replaced the catalogue with the stored one,
    // which does not carry the basket's units yet.
    PurchaseBasket::reapplyIfReplaced();
    build();
    // The clear is put off until the next pass of the event loop, after build has run.
    QTimer::singleShot(0, this, [this] { itemSearchField()->clear(); });
}

// ---- focus -------------------------------------------------------------------------

bool PurchaseScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release or a picker key on the date field opens the picker, and the event goes
    // no further.
    if (watched == m_dateField && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        _selectDate();
        return true;
    }
    if (watched == m_dateField && event->type() == QEvent::KeyPress
        && DesktopKeys::opensPicker(static_cast<QKeyEvent *>(event))) {
        _selectDate();
        return true;
    }
    // Losing focus sends focus back to the scan field, except on a popup, a window switch, Tab or
    // Shift+Tab.
    if (event->type() == QEvent::FocusOut && (watched == m_supplierField || watched == m_invoiceField)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Tab goes where the user sends it.
        const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !tabbed)
            focusScanFieldSoon();
    }
    // Everything else, the date field's events included, goes on to BasketScreen's filter.
    return BasketScreen::eventFilter(watched, event);
}

// ---- scanning ----------------------------------------------------------------------

void PurchaseScreen::_afterAdding(const PurchaseBasket::AddResult &result)
{
    switch (result.outcome) {
    case PurchaseBasket::AddOutcome::Unknown:
        _showBarcodeToast(PurchaseBasket::cantFindItem());
        return;
    case PurchaseBasket::AddOutcome::MissingSupplier:
        _showToast(PurchaseBasket::fillSupplierDetails());
        return;
    case PurchaseBasket::AddOutcome::Invalid:
        _showBarcodeToast(PurchaseBasket::invalidBarcode());
        return;
    // A dropped add shows nothing.
    case PurchaseBasket::AddOutcome::Dropped:
        return;
    case PurchaseBasket::AddOutcome::Added:
        selectAdded(result.line, result.newLine);
        return;
    }
}

// ---- supplier, header and item search ------------------------------------------------

void PurchaseScreen::_chooseSupplier(int row)
{
    // Rows outside the current suggestions are ignored.
    if (row < 0 || row >= m_supplierRows.size())
        return;
    PurchaseBasket::chooseSupplier(m_supplierRows.at(row));
    focusScanField();
}

void PurchaseScreen::addPicked(const ProductsModel &product)
{
    _afterAdding(PurchaseBasket::pickItem(product, _lineSource()));
}

void PurchaseScreen::_selectDate()
{
    QPointer<PurchaseScreen> self(this);
    // The picker starts on today; earliestDate is the lowest date it offers.
    DatePicker::pickDate(
        this,
        [self](QDate day) {
            // The QPointer skips the callback if the screen was destroyed while the picker was
            // open.
            if (!self)
                return;
            self->m_dateField->setText(PurchaseBasket::dateChosen(day));
            // Once a date is chosen, the invoice field takes focus next.
            self->m_invoiceField->setFocus(Qt::OtherFocusReason);
        },
        QDate::currentDate(), PurchaseBasket::earliestDate());
}

// ---- the basket ---------------------------------------------------------------------

void PurchaseScreen::removeLine(int index)
{
    // Starts as a success holding false; afterEdit runs removeItem and stores its result here.
    Result<bool> emptied = false;
    afterEdit([&] { emptied = PurchaseBasket::removeItem(index); });
    // A failure is reported. On success, if the basket still has lines the last one is shown; when
    // the basket is emptied, nothing is.
    if (!emptied) {
        report(QStringLiteral("_removeItem"), Status::of(emptied));
    } else {
        itemSearchField()->clear();
        if (!*emptied && lineCount() > 0)
            showLine(lineCount() - 1);
    }
    focusScanField();
}

void PurchaseScreen::clearConfirmed()
{
    // Whatever clearBasket returns is reported, and the screen is emptied either way.
    report(QStringLiteral("_getProducts"), PurchaseBasket::clearBasket());
    _afterClear();
}

void PurchaseScreen::_afterClear()
{
    itemSearchField()->clear();
    m_dateField->clear();
    m_invoiceField->clear();
    // The selection goes back to the first row, ahead of the rebuild.
    setSelectedRow(0);
    focusScanField();
    build();
}

// ---- checkout -----------------------------------------------------------------------

void PurchaseScreen::addPurchase()
{
    // A second press while storing or while the dialog is open does nothing.
    if (m_busy || m_checkoutDialog)
        return;
    // A missing supplier shows a toast, an empty basket does nothing, and only OpenDialog goes on.
    switch (PurchaseCheckout::addPurchasePressed(_header())) {
    case PurchaseCheckout::AddPurchase::FillSupplierDetails:
        _showToast(PurchaseBasket::fillSupplierDetails());
        return;
    case PurchaseCheckout::AddPurchase::EmptyBasket:
        return;
    case PurchaseCheckout::AddPurchase::OpenDialog:
        break;
    }
    // Each opening starts from fresh checkout fields.
    m_fields = PurchaseCheckout::checkoutOpened();
    auto *dialog = new PurchaseCheckoutDialog(m_fields, this);
    m_checkoutDialog = dialog;
    connect(dialog, &PurchaseCheckoutDialog::paymentChosen, this,
            [this](const PurchaseCheckout::Payment &payment) { _initiateCheckout(payment); });
    // On close, only the total is copied back from the dialog, and focus returns to the scan
    // field.
    connect(dialog, &QDialog::finished, this, [this] {
        // The dialog's paid amount and balance stay with it; the total stays here.
        if (m_checkoutDialog)
            m_fields.totalText = m_checkoutDialog->fields().totalText;
        focusScanField();
    });
    // open shows the dialog window-modal and returns at once; the result arrives through the
    // signals connected above.
    dialog->open();
}

void PurchaseScreen::_initiateCheckout(const PurchaseCheckout::Payment &payment)
{
    // The payment method is kept even when the guard below stops the checkout.
    m_paymentMethod = payment.paymentMethod;
    if (m_busy || appData().purchase.purchaseCartList.isEmpty())
        return;
    // The draft is built here on the UI thread, and the worker gets only this copy.
    const PurchaseCheckout::PurchaseDraft draft = PurchaseCheckout::draftPurchase(_header(), payment);
    setBusy(true);
    // Scans that arrive while storing wait in the queue, so they cannot change the basket being
    // stored.
    scanQueue()->setHeld(true);
    StoreJob::run([draft] { return PurchaseCheckout::storePurchase(draft); },
                  [self = QPointer<PurchaseScreen>(this)](const PurchaseCheckout::Outcome &outcome) {
                      // The basket is cleared whether or not the tab is still shown.
                      PurchaseCheckout::showStored(outcome);
                      // The screen is updated only if it still exists.
                      if (self)
                          self->_afterStored(outcome);
                  });
}

void PurchaseScreen::_afterStored(const PurchaseCheckout::Outcome &outcome)
{
    setBusy(false);
    // On failure the queue is released, the detail is logged, a toast shows if there is a message,
    // and the basket is drawn again as it is.
    if (!outcome.ok()) {
        scanQueue()->setHeld(false);
        DebugLog::write(QStringLiteral("_savePurchase error: ") + outcome.detail);
        const LocalText message = outcome.message();
        if (!message.isEmpty())
            Toast::error(this, message.text());
        build();
        return;
    }
    // The basket, the sums and the header copies are cleared already; the
    // screen empties its own fields, and only then do the scans typed
    // meanwhile go to the next purchase.
    _afterClear();
    // The queue is released only after _afterClear, so held scans land in the emptied basket.
    scanQueue()->setHeld(false);
    Q_EMIT purchaseSaved();
}

void PurchaseScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    // The property and the style sheet are both set again, so the button's look follows the busy
    // state.
    m_addPurchase->setProperty("busy", busy);
    m_addPurchase->setStyleSheet(Theme::Sales::posButton(busy));
    // What the stored purchase is made of stays as it is until it is stored.
    const QList<QWidget *> parts = {m_supplierField,   m_dateField,  m_invoiceField,
                                    itemSearchField(), basketList(), clearButton()};
    // Supplier, date, invoice, item search, basket and clear are disabled while storing, and
    // enabled again after.
    for (QWidget *part : parts)
        part->setEnabled(!busy);
}

PurchaseCheckoutDialog *PurchaseScreen::checkoutDialog() const
{
    return m_checkoutDialog;
}
