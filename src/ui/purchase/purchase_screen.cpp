#include "ui/purchase/purchase_screen.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/utilities/debug_log.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/catalogue/add_product.h"
#include "ui/parties/add_supplier.h"
#include "ui/purchase/purchase_basket_list.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/purchase/purchase_quantity_dialog.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/app_bar.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using BasketScreenParts::barButton;
using BasketScreenParts::isolated;

// A suggestion of the item search: cost (red) and price in the middle column,
// the details at the trailing edge.
BasketScreenParts::SuggestionLook itemLook()
{
    BasketScreenParts::SuggestionLook look;
    look.cacheKey = QStringLiteral("purchaseItem:");
    look.noPictureColor = Theme::Colour::success;
    look.detailsAtEnd = true;
    look.middle = [](const ProductsModel &p) {
        return std::pair<QString, QString>{
            PurchaseScreen::tr("Cost") + QStringLiteral(": ") + isolated(fixedText(p.cost, 2)),
            PurchaseScreen::tr("Price") + QStringLiteral(": ") + isolated(fixedText(p.price, 2))};
    };
    return look;
}

} // namespace

// ---- start and end -------------------------------------------------------------

PurchaseScreen::PurchaseScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("purchaseScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Purchase::purchaseScreen());
    GlobalAssets::ensureLoaded();

    m_scanQueue = new ScanQueue(this, scanDelayMs);
    connect(m_scanQueue, &ScanQueue::codeScanned, this, &PurchaseScreen::_scanned);
    connect(m_scanQueue, &ScanQueue::invalidScanned, this, &PurchaseScreen::_invalidScan);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);
    body->addWidget(strip);
    body->addWidget(_selectSupplier());
    body->addWidget(_headerContent());
    body->addWidget(_selectItemToCart());
    m_basketList = new PurchaseBasketList(this);
    body->addWidget(m_basketList, 1);
    body->addWidget(_posButtons());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildAppBar());
    layout->addLayout(body, 1);

    connect(m_basketList, &PurchaseBasketList::selected, this, &PurchaseScreen::_onSelected);
    connect(m_basketList, &PurchaseBasketList::pictureTapped, this, &PurchaseScreen::_productImageDialog);
    connect(m_basketList, &PurchaseBasketList::quantityTyped, this, &PurchaseScreen::_applyRowQuantity);
    connect(m_basketList, &PurchaseBasketList::quantityDialogTapped, this, &PurchaseScreen::_displayQtyDialog);
    connect(m_basketList, &PurchaseBasketList::removeTapped, this, &PurchaseScreen::_initRemove);
    connect(m_basketList, &PurchaseBasketList::plusTapped, this, [this](int index) {
        _report(QStringLiteral("_updatePlusMinusQuantity"), PurchaseBasket::increaseQuantity(index));
        build();
    });
    connect(m_basketList, &PurchaseBasketList::minusTapped, this, [this](int index) {
        _report(QStringLiteral("_updatePlusMinusQuantity"), PurchaseBasket::decreaseQuantity(index));
        build();
    });

    // The start, in the order of the screen's life.
    PurchaseBasket::ensurePurchaseId();
    const AppData &data = appData();
    m_dateField->setText(data.purchaseDate);
    m_invoiceField->setText(data.purchaseInvoiceNo);
    _focusScanField();
    // A catalogue read again while the tab was away shows the basket's units again.
    PurchaseBasket::reapplyIfReplaced();
    if (!data.purchaseCartList.isEmpty())
        m_selectedRow = int(data.purchaseCartList.size() - 1);
    build();
    if (!data.purchaseCartList.isEmpty())
        QTimer::singleShot(0, this, [this] { m_basketList->jumpTo(int(appData().purchaseCartList.size() - 1)); });
}

// The scan stream closes with the screen: a text still waiting is dropped.
PurchaseScreen::~PurchaseScreen() = default;

void PurchaseScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        _focusScanField();
    }
}

// ---- the regions -----------------------------------------------------------------

QWidget *PurchaseScreen::_buildAppBar()
{
    m_appBar = new AppBar(false, this);
    m_appBar->setObjectName(QStringLiteral("appBar"));

    m_addProductButton = barButton(QStringLiteral("addProductButton"),
                                   appIcon(AppIcon::AddBox, Theme::Colour::onPrimary), tr("Add new product"), m_appBar);
    connect(m_addProductButton, &QToolButton::clicked, this, [this] {
        QPointer<PurchaseScreen> self(this);
        MyNavigator::push(new AddProduct(appData().unknownBarcode, [self] {
            if (self)
                self->refresh();
        }));
    });

    m_clearButton = barButton(QStringLiteral("clearBasketButton"),
                              appIcon(AppIcon::CartOutline, Theme::Colour::onPrimary), tr("Clear basket"), m_appBar);
    m_clearButton->setMinimumSize(56, 40);
    connect(m_clearButton, &QToolButton::clicked, this, &PurchaseScreen::askClearBasket);
    m_badge = new QLabel(m_clearButton);
    m_badge->setObjectName(QStringLiteral("basketBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setStyleSheet(Theme::Purchase::basketBadge());

    m_appBar->addAction(m_addProductButton);
    m_appBar->addAction(m_clearButton);
    return m_appBar;
}

QWidget *PurchaseScreen::_selectSupplier()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("supplierBar"));
    bar->setStyleSheet(Theme::Purchase::fieldBar());
    m_supplierField = new SuggestionField(bar);
    m_supplierField->setObjectName(QStringLiteral("supplierField"));
    m_supplierField->setPlaceholderText(tr("Select supplier / Mobile"));
    m_supplierField->addAction(appIcon(AppIcon::Smartphone, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_supplierField->setFillOnChoose(false);
    m_supplierField->setProvider([this](const QString &text) { return _supplierRows(text); });
    m_supplierField->setText(appData().supplierFieldController.text());
    m_supplierField->installEventFilter(this);
    connect(m_supplierField, &SuggestionField::suggestionChosen, this, [this](int row) { _chooseSupplier(row); });
    connect(m_supplierField, &QLineEdit::textEdited, this,
            [](const QString &text) { appData().supplierFieldController.setText(text); });
    connect(&appData().supplierFieldController, &TextController::textChanged, m_supplierField,
            [this](const QString &text) {
                if (m_supplierField->text() != text)
                    m_supplierField->setText(text);
            });
    // A tap starts the header again: supplier, then Date, then Invoice#.
    connect(m_supplierField, &SuggestionField::fieldClicked, this, [this] {
        m_dateField->clear();
        m_invoiceField->clear();
        PurchaseBasket::supplierFieldTapped();
        QTimer::singleShot(0, this, [] { appData().supplierFieldController.clear(); });
        build();
    });

    auto *cancel =
        barButton(QStringLiteral("supplierCancel"), appIcon(AppIcon::Cancel, Theme::Colour::success), QString(), bar);
    cancel->setAutoRaise(true);
    // Only the text goes: the supplier already picked stays.
    connect(cancel, &QToolButton::clicked, this, [this] {
        if (!m_supplierField->text().isEmpty())
            QTimer::singleShot(0, this, [] { appData().supplierFieldController.clear(); });
        _focusScanField();
    });
    auto *addSupplier = barButton(QStringLiteral("addSupplierButton"), appIcon(AppIcon::Person, Theme::Colour::primary),
                                  tr("Add a new supplier"), bar);
    addSupplier->setAutoRaise(true);
    connect(addSupplier, &QToolButton::clicked, this, [this] {
        QPointer<PurchaseScreen> self(this);
        MyNavigator::push(new AddSupplier([self] {
            if (self)
                self->refresh();
        }));
    });

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 2);
    row->setSpacing(2);
    row->addWidget(m_supplierField, 1);
    row->addWidget(cancel);
    row->addWidget(addSupplier);
    return bar;
}

QWidget *PurchaseScreen::_headerContent()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("headerBar"));
    bar->setStyleSheet(Theme::Purchase::fieldBar());

    m_dateField = new QLineEdit(bar);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    m_dateField->setReadOnly(true);
    m_dateField->setCursor(Qt::PointingHandCursor);
    const QString date = tr("Date");
    m_dateField->setPlaceholderText(date);
    m_dateField->setToolTip(date);
    m_dateField->addAction(appIcon(AppIcon::Calendar, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_dateField->installEventFilter(this);

    m_invoiceField = new QLineEdit(bar);
    m_invoiceField->setObjectName(QStringLiteral("invoiceField"));
    const QString invoice = tr("Invoice#");
    m_invoiceField->setPlaceholderText(invoice);
    m_invoiceField->setToolTip(invoice);
    m_invoiceField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_invoiceField->addAction(appIcon(AppIcon::Document, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_invoiceField->installEventFilter(this);
    connect(m_invoiceField, &QLineEdit::textEdited, this,
            [](const QString &text) { PurchaseBasket::invoiceEdited(text); });
    connect(m_invoiceField, &QLineEdit::returnPressed, this, &PurchaseScreen::_focusScanField);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 2);
    row->setSpacing(10);
    row->addWidget(m_dateField, 1);
    row->addWidget(m_invoiceField, 1);
    return bar;
}

QWidget *PurchaseScreen::_selectItemToCart()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("itemBar"));
    bar->setStyleSheet(Theme::Purchase::fieldBar());
    m_itemSearch = BasketScreenParts::itemSearchField(
        bar, [this](const QString &text) { return _itemRows(text); },
        [this](int row) { return row >= 0 && row < m_itemRows.size() ? m_itemRows.at(row) : ProductRef(); },
        itemLook());
    connect(m_itemSearch, &SuggestionField::suggestionChosen, this, [this](int row) { _pickItem(row); });
    connect(m_itemSearch, &SuggestionField::fieldClicked, this, [this] {
        m_itemSearch->clear();
        build();
    });
    auto *cancel =
        barButton(QStringLiteral("itemSearchCancel"), appIcon(AppIcon::Cancel, Theme::Colour::success), QString(), bar);
    cancel->setAutoRaise(true);
    connect(cancel, &QToolButton::clicked, this, [this] {
        QTimer::singleShot(0, m_itemSearch, [this] { m_itemSearch->clear(); });
        _focusScanField();
    });

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 6);
    row->setSpacing(2);
    row->addWidget(m_itemSearch, 1);
    row->addWidget(cancel);
    return bar;
}

QWidget *PurchaseScreen::_posButtons()
{
    const BasketScreenParts::PosBar parts = BasketScreenParts::posBar(
        this, QStringLiteral("purchaseTotalLabel"), scanMaxLength, [this](const QString &text) { submitScan(text); });
    QFrame *bar = parts.bar;
    m_scan = parts.scan;
    m_scan->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhUppercaseOnly);
    m_total = parts.total;

    m_addPurchase = new QPushButton(QLatin1Char(' ') + tr("ADD PURCHASE") + QLatin1Char(' '), bar);
    m_addPurchase->setObjectName(QStringLiteral("addPurchaseButton"));
    m_addPurchase->setFixedSize(200, 47);
    m_addPurchase->setFocusPolicy(Qt::NoFocus);
    m_addPurchase->setCursor(Qt::PointingHandCursor);
    m_addPurchase->setStyleSheet(Theme::Sales::posButton(false));
    connect(m_addPurchase, &QPushButton::clicked, this, &PurchaseScreen::addPurchase);
    parts.row->addWidget(m_addPurchase);
    return bar;
}

// ---- drawing -----------------------------------------------------------------------

void PurchaseScreen::build()
{
    const AppData &data = appData();
    m_addProductButton->setVisible(!data.unknownBarcode.isEmpty());

    const std::optional<QString> badge = PurchaseBasket::quantityBadge();
    m_badge->setVisible(badge.has_value());
    if (badge) {
        // The largest of 14, 12 and 11 that fits 50 wide.
        QFont font = m_badge->font();
        font.setBold(true);
        int chosen = Theme::TextSize::caption;
        for (int size : {Theme::TextSize::body, Theme::TextSize::small, Theme::TextSize::caption}) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(*badge) + 6 <= 50) {
                chosen = size;
                break;
            }
        }
        font.setPixelSize(chosen);
        m_badge->setFont(font);
        m_badge->setText(*badge);
        const int width = std::clamp(QFontMetrics(font).horizontalAdvance(*badge) + 8, 14, 50);
        m_badge->resize(width, 18);
        m_badge->move(m_clearButton->width() - m_badge->width(), 0);
        m_badge->raise();
    }

    if (m_selectedRow >= data.purchaseCartList.size())
        m_selectedRow = std::max(0, int(data.purchaseCartList.size()) - 1);
    m_basketList->draw(data.purchaseCartList, m_selectedRow);
    _fitTotal();
}

void PurchaseScreen::_fitTotal()
{
    BasketScreenParts::fitTotal(m_total, PurchaseBasket::totalText(appData().currency));
}

void PurchaseScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _fitTotal();
    if (m_badge->isVisible())
        m_badge->move(m_clearButton->width() - m_badge->width(), 0);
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
    source.billAmount = readNumber(m_fields.totalText).value_or(0.0);
    return source;
}

void PurchaseScreen::_report(const QString &operation, const Status &status)
{
    if (!status)
        DebugLog::write(operation + QStringLiteral(" error: ") + status.error());
}

void PurchaseScreen::_showToast(const LocalText &text)
{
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
    QTimer::singleShot(0, this, [this] { m_itemSearch->clear(); });
}

// ---- focus -------------------------------------------------------------------------

void PurchaseScreen::_focusScanField()
{
    m_scan->setFocus(Qt::OtherFocusReason);
}

bool PurchaseScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dateField && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        _selectDate();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == m_supplierField || watched == m_invoiceField)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, this, [this] {
                // Another text field the user went to keeps the focus.
                QWidget *now = QApplication::focusWidget();
                if (!qobject_cast<QLineEdit *>(now) && !qobject_cast<QAbstractSpinBox *>(now))
                    _focusScanField();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- scanning ----------------------------------------------------------------------

void PurchaseScreen::submitScan(const QString &text)
{
    m_scanQueue->submit(text);
}

void PurchaseScreen::_invalidScan()
{
    _showBarcodeToast(PurchaseBasket::invalidBarcode());
    m_itemSearch->clear();
    build();
}

void PurchaseScreen::_scanned(const QString &code)
{
    _focusScanField();
    // The field shows the code, without opening its suggestions.
    m_itemSearch->setText(code);
    _afterAdding(PurchaseBasket::findBarcodeItem(code, _lineSource()));
    m_itemSearch->setCursorPosition(int(m_itemSearch->text().size()));
    build();
}

void PurchaseScreen::_afterAdding(const PurchaseBasket::AddResult &result)
{
    switch (result.outcome) {
    case PurchaseBasket::AddOutcome::Unknown:
        build();
        _showBarcodeToast(PurchaseBasket::cantFindItem());
        return;
    case PurchaseBasket::AddOutcome::MissingSupplier:
        _showToast(PurchaseBasket::fillSupplierDetails());
        return;
    case PurchaseBasket::AddOutcome::Invalid:
        _showBarcodeToast(PurchaseBasket::invalidBarcode());
        return;
    case PurchaseBasket::AddOutcome::Dropped:
        return;
    case PurchaseBasket::AddOutcome::Added:
        break;
    }
    m_selectedRow = result.line;
    m_basketList->draw(appData().purchaseCartList, m_selectedRow);
    // The first line of an empty basket needs no jump.
    if (!result.newLine || appData().purchaseCartList.size() > 1)
        m_basketList->jumpTo(result.line);
}

void PurchaseScreen::_onSelected(int index)
{
    m_selectedRow = index;
    build();
}

// ---- supplier, header and item search ------------------------------------------------

QStringList PurchaseScreen::_supplierRows(const QString &text)
{
    const QList<SupplierListModel> &suppliers = appData().suppliers;
    m_supplierRows.clear();
    QStringList rows;
    const QString contact = tr("Contact number");
    const QString tax = tr("Tax number");
    for (qsizetype at : PurchaseSearch::searchSuppliers(suppliers, text)) {
        const SupplierListModel &s = suppliers.at(at);
        m_supplierRows.append(s);
        rows << s.name + QLatin1Char('\n') + contact + QStringLiteral(": ") + s.contactNo + QLatin1Char('\n') + tax
                    + QStringLiteral(": ") + s.taxNo;
    }
    return rows;
}

void PurchaseScreen::_chooseSupplier(int row)
{
    if (row < 0 || row >= m_supplierRows.size())
        return;
    PurchaseBasket::chooseSupplier(m_supplierRows.at(row));
    build();
    _focusScanField();
}

QStringList PurchaseScreen::_itemRows(const QString &text)
{
    m_itemRows = PurchaseSearch::searchItems(appData().products, text);
    QStringList rows;
    rows.reserve(m_itemRows.size());
    for (const ProductRef &p : std::as_const(m_itemRows))
        rows << p->item + QLatin1Char('\n') + p->barcode;
    return rows;
}

void PurchaseScreen::_pickItem(int row)
{
    if (row < 0 || row >= m_itemRows.size())
        return;
    const ProductRef picked = m_itemRows.at(row);
    _afterAdding(PurchaseBasket::pickItem(*picked, _lineSource()));
    QTimer::singleShot(0, this, [this] { m_itemSearch->clear(); });
    _focusScanField();
    build();
}

void PurchaseScreen::_selectDate()
{
    QPointer<PurchaseScreen> self(this);
    DatePicker::pickDate(
        this,
        [self](QDate day) {
            if (!self)
                return;
            self->m_dateField->setText(PurchaseBasket::dateChosen(day));
            self->m_invoiceField->setFocus(Qt::OtherFocusReason);
        },
        QDate::currentDate(), PurchaseBasket::earliestDate());
}

// ---- the basket ---------------------------------------------------------------------

void PurchaseScreen::_applyRowQuantity(int index, const QString &text)
{
    if (const std::optional<double> q = PurchaseEdits::rowQuantity(text))
        _report(QStringLiteral("_updatePlusMinusQuantity"), PurchaseBasket::updateQuantity(index, *q));
    build();
}

void PurchaseScreen::_displayQtyDialog(int index)
{
    const QList<PurchaseCartListModel> &lines = appData().purchaseCartList;
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new PurchaseQuantityDialog(fixedText(lines.at(index).itemQty, 3), this);
    connect(dialog, &PurchaseQuantityDialog::quantityChosen, this, [this, index](double q) {
        _report(QStringLiteral("_updateQuantity"), PurchaseBasket::updateQuantity(index, q));
        build();
    });
    dialog->open();
}

void PurchaseScreen::_productImageDialog(int index)
{
    const QList<PurchaseCartListModel> &lines = appData().purchaseCartList;
    if (index < 0 || index >= lines.size())
        return;
    auto *dialog = new PictureDialog(ProductImage::pathOf(lines.at(index).image), this);
    dialog->open();
}

void PurchaseScreen::_initRemove(int index)
{
    QPointer<PurchaseScreen> self(this);
    BasketScreenParts::askRemoveItem(this, [self, index] {
        if (self)
            self->_removeItem(index);
    });
}

void PurchaseScreen::_removeItem(int index)
{
    const Result<bool> emptied = PurchaseBasket::removeItem(index);
    if (!emptied) {
        _report(QStringLiteral("_removeItem"), Status::of(emptied));
    } else {
        m_itemSearch->clear();
        const int last = int(appData().purchaseCartList.size()) - 1;
        if (!*emptied && last >= 0) {
            m_selectedRow = last;
            build();
            m_basketList->jumpTo(last);
        }
    }
    build();
    _focusScanField();
}

void PurchaseScreen::askClearBasket()
{
    if (appData().purchaseCartList.isEmpty()) {
        _clearBasket();
        return;
    }
    QPointer<PurchaseScreen> self(this);
    BasketScreenParts::askClearBasket(this, [self] {
        if (self)
            self->_clearBasket();
    });
}

void PurchaseScreen::_clearBasket()
{
    _report(QStringLiteral("_getProducts"), PurchaseBasket::clearBasket());
    _afterClear();
}

void PurchaseScreen::_afterClear()
{
    m_itemSearch->clear();
    m_dateField->clear();
    m_invoiceField->clear();
    m_selectedRow = 0;
    _focusScanField();
    build();
}

// ---- checkout -----------------------------------------------------------------------

void PurchaseScreen::addPurchase()
{
    if (m_checkoutDialog)
        return;
    switch (PurchaseCheckout::addPurchasePressed(_header())) {
    case PurchaseCheckout::AddPurchase::FillSupplierDetails:
        _showToast(PurchaseBasket::fillSupplierDetails());
        return;
    case PurchaseCheckout::AddPurchase::EmptyBasket:
        return;
    case PurchaseCheckout::AddPurchase::OpenDialog:
        break;
    }
    m_fields = PurchaseCheckout::checkoutOpened();
    auto *dialog = new PurchaseCheckoutDialog(m_fields, this);
    m_checkoutDialog = dialog;
    connect(dialog, &PurchaseCheckoutDialog::paymentChosen, this,
            [this](const PurchaseCheckout::Payment &payment) { _initiateCheckout(payment); });
    connect(dialog, &QDialog::finished, this, [this] {
        // The dialog's paid amount and balance stay with it; the total stays here.
        if (m_checkoutDialog)
            m_fields.totalText = m_checkoutDialog->fields().totalText;
        _focusScanField();
    });
    dialog->open();
}

void PurchaseScreen::_initiateCheckout(const PurchaseCheckout::Payment &payment)
{
    m_paymentMethod = payment.paymentMethod;
    if (appData().purchaseCartList.isEmpty())
        return;
    const PurchaseCheckout::Outcome outcome = PurchaseCheckout::savePurchase(_header(), payment);
    if (!outcome.ok()) {
        DebugLog::write(QStringLiteral("_savePurchase error: ") + outcome.detail);
        const LocalText message = outcome.message();
        if (!message.isEmpty())
            Toast::error(this, message.text());
        build();
        return;
    }
    // The basket, the sums and the header copies are reset already; the
    // screen empties its own fields.
    _afterClear();
    // Once more a little later, whether or not the tab is still shown; the
    // catalogue is read again then.
    QPointer<PurchaseScreen> self(this);
    QTimer::singleShot(clearAfterSaveMs, qApp, [self] {
        const Status reloaded = PurchaseBasket::clearBasket();
        if (!reloaded)
            DebugLog::write(QStringLiteral("_getProducts error: ") + reloaded.error());
        if (self)
            self->_afterClear();
    });
    Q_EMIT purchaseSaved();
}

PurchaseCheckoutDialog *PurchaseScreen::checkoutDialog() const
{
    return m_checkoutDialog;
}
