/*
 * Holds what the Sale and the Purchase tab share around their baskets, with build() as the single
 * redraw that each row action, edit and shared-state change ends in. The tab builds its regions
 * with addStrip, makeAppBar, makeBar, addItemSearch, addPartyField, makePosBar and addBasketList.
 * makePosBar creates m_scanFocus and makeAppBar creates m_badge and m_clearButton, so both must
 * run before focusScanField, drawAppBar or the first resize uses them. Edits on Setup.lines go
 * through afterEdit, which uses the m_toldDraws counter that follow() raises to draw once rather
 * than twice. Scanned texts go through m_scanQueue and come back to the tab later, in arrival
 * order.
 */
#include "ui/basket/basket_screen.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/global/text_controller.h"
#include "core/utilities/debug_log.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/scan_focus.h"
#include "ui/catalogue/add_product.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/picture_dialog.h"
#include "ui/widgets/redraw_on_change.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using BasketScreenParts::barButton;

// ---- start and end -------------------------------------------------------------

BasketScreen::BasketScreen(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    // Without this attribute, a style sheet's background would not paint on a plain QWidget
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    GlobalAssets::ensureLoaded();
    // The queue exists before any region, so submitScan works as soon as the scan field can emit.
    m_scanQueue = new ScanQueue(this, scanDelayMs);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(m_body, 1);
}

// The scan stream closes with the screen: a text still waiting is dropped.
BasketScreen::~BasketScreen() = default;

// Each time the tab is shown, after a tab change or back from a form pushed
// over it; not when the window itself comes back.
void BasketScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as the window being restored; only shows
    // caused by the app refocus the scan field.
    if (!event->spontaneous())
        focusScanField();
}

// ---- the regions -----------------------------------------------------------------

QProgressBar *BasketScreen::addStrip()
{
    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);
    m_body->addWidget(strip);
    auto *progress = new QProgressBar(strip);
    progress->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 makes Qt draw the bar as a busy indicator with no value.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(progress);
    return progress;
}

void BasketScreen::addBasketList()
{
    m_basketList = new BasketList(m_setup.rows, this);
    m_body->addWidget(m_basketList, 1);

    // Connected before any draw, so every row that later draws create gets its signals wired in
    // takeRow.
    connect(m_basketList, &BasketList::rowMade, this, &BasketScreen::takeRow);
}

void BasketScreen::takeRow(BasketRow *row)
{
    // build() rather than drawList(): the selection may change what other regions show.
    connect(row, &BasketRow::selected, this, [this](int index) {
        m_selectedRow = index;
        build();
    });
    connect(row, &BasketRow::pictureTapped, this, &BasketScreen::showPicture);
    connect(row, &BasketRow::quantityDialogTapped, this, &BasketScreen::openQuantityDialog);
    connect(row, &BasketRow::removeTapped, this, &BasketScreen::askRemove);
    connect(row, &BasketRow::quantityTyped, this, [this](int index, const QString &text) {
        // When rowQuantity gives nothing, no update runs, but afterEdit still builds, so the row
        // drops its typed text and shows the stored quantity again.
        afterEdit([&] {
            if (const std::optional<double> q = m_setup.lines.rowQuantity(text))
                report(QStringLiteral("_updatePlusMinusQuantity"), m_setup.lines.update(index, *q));
        });
        // Enter leaves the row; a quantity applied as the focus went elsewhere leaves it there.
        if (m_basketList->isAncestorOf(QApplication::focusWidget()))
            focusScanField();
    });
    // report only logs a refused change; afterEdit redraws in either case.
    connect(row, &BasketRow::plusTapped, this, [this](int index) {
        afterEdit([&] { report(QStringLiteral("_updatePlusMinusQuantity"), m_setup.lines.increase(index)); });
        focusScanField();
    });
    connect(row, &BasketRow::minusTapped, this, [this](int index) {
        afterEdit([&] { report(QStringLiteral("_updatePlusMinusQuantity"), m_setup.lines.decrease(index)); });
        focusScanField();
    });
}

AppBar *BasketScreen::makeAppBar()
{
    auto *appBar = new AppBar(false, this);
    m_layout->insertWidget(0, appBar);

    m_addProductButton = barButton(QStringLiteral("addProductButton"),
                                   appIcon(AppIcon::AddBox, Theme::Colour::onPrimary), tr("Add new product"), appBar);
    connect(m_addProductButton, &QToolButton::clicked, this, [this] {
        // The pushed form may close after this screen is gone; the guard skips refresh() then.
        QPointer<BasketScreen> self(this);
        MyNavigator::push(new AddProduct(appData().sale.unknownBarcode, [self] {
            if (self)
                self->refresh();
        }));
    });

    m_clearButton = barButton(QStringLiteral("clearBasketButton"),
                              appIcon(AppIcon::CartOutline, Theme::Colour::onPrimary), tr("Clear basket"), appBar);
    // The badge is placed against this button's width, so its minimum size comes from the tab's
    // Setup.
    m_clearButton->setMinimumSize(m_setup.clearButtonWidth, 40);
    connect(m_clearButton, &QToolButton::clicked, this, &BasketScreen::askClearBasket);
    m_badge = new QLabel(m_clearButton);
    m_badge->setObjectName(QStringLiteral("basketBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    // Clicks on the badge pass through to the clear-basket button beneath it.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setStyleSheet(m_setup.badgeStyle);
    return appBar;
}

BasketScreen::Bar BasketScreen::makeBar(const QString &name, const QString &style, const QMargins &margins)
{
    Bar bar;
    bar.frame = new QFrame(this);
    bar.frame->setObjectName(name);
    bar.frame->setStyleSheet(style);
    bar.row = new QHBoxLayout(bar.frame);
    bar.row->setContentsMargins(margins);
    return bar;
}

SuggestionField *BasketScreen::addItemSearch(const Bar &bar, BasketScreenParts::SuggestionLook look)
{
    // The provider refills m_itemRows in the same order as the rows it returns, so a row number
    // maps straight to its product; an out-of-range row gives an empty ProductRef.
    m_itemSearch = BasketScreenParts::itemSearchField(
        bar.frame, [this](const QString &text) { return itemRows(text); },
        [this](int row) { return row >= 0 && row < m_itemRows.size() ? m_itemRows.at(row) : ProductRef(); },
        std::move(look));
    connect(m_itemSearch, &SuggestionField::suggestionChosen, this, [this](int row) { pickItem(row); });
    bar.row->addWidget(m_itemSearch, 1);
    return m_itemSearch;
}

SuggestionField *BasketScreen::addPartyField(const Bar &bar, const QString &name, const QString &cancelName,
                                             const QString &placeholder, TextController &controller,
                                             std::function<QStringList(const QString &)> rows,
                                             std::function<void(int row)> choose)
{
    auto *field = new SuggestionField(bar.frame);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->addAction(appIcon(AppIcon::Smartphone, Theme::Colour::primary), QLineEdit::LeadingPosition);
    field->setFillOnChoose(false);
    field->setProvider(std::move(rows));
    field->setText(controller.text());
    field->installEventFilter(this);
    connect(field, &SuggestionField::suggestionChosen, this, [choose = std::move(choose)](int row) { choose(row); });
    // textEdited fires only on user typing, so the controller is written only by the user. The
    // reverse link sets the field only when the texts differ, so the two never loop. `controller`
    // is captured by reference and must outlive the field.
    connect(field, &QLineEdit::textEdited, this, [&controller](const QString &text) { controller.setText(text); });
    connect(&controller, &TextController::textChanged, field, [field](const QString &text) {
        if (field->text() != text)
            field->setText(text);
    });

    auto *cancel = barButton(cancelName, appIcon(AppIcon::Cancel, Theme::Colour::success), tr("Clear"), bar.frame);
    cancel->setAutoRaise(true);
    connect(cancel, &QToolButton::clicked, this, [this, field, &controller] {
        // The clear runs on a later pass of the event loop, after focusScanField below has already
        // moved the focus; an empty field needs no clear.
        if (!field->text().isEmpty())
            QTimer::singleShot(0, this, [&controller] { controller.clear(); });
        focusScanField();
    });
    bar.row->addWidget(field, 1);
    bar.row->addWidget(cancel);
    return field;
}

BasketScreen::PosBar BasketScreen::makePosBar(const QString &totalName, const QString &actionName,
                                              const QString &actionText, QSize actionSize)
{
    const BasketScreenParts::PosBar parts =
        BasketScreenParts::posBar(this, totalName, scanMaxLength, [this](const QString &text) { submitScan(text); });
    m_scan = parts.scan;
    m_scanFocus = new ScanFocus(this, m_scan);
    // A code caught outside the scan field first gives the field the focus, then takes the same
    // queued path as a typed one.
    DesktopKeys::takeScans(
        this, m_scan,
        [this](const QString &code) {
            focusScanField();
            submitScan(code);
        },
        m_setup.namesProduct);
    m_total = parts.total;

    auto *action = new QPushButton(actionText, parts.bar);
    action->setObjectName(actionName);
    action->setFixedSize(actionSize);
    // Tab reaches it; a click leaves the focus in the scan field.
    action->setFocusPolicy(Qt::TabFocus);
    action->setCursor(Qt::PointingHandCursor);
    parts.row->addWidget(action);
    m_action = action;
    return {parts.bar, action};
}

// ---- drawing -----------------------------------------------------------------------

void BasketScreen::drawAppBar(const std::optional<QString> &badge)
{
    // The add-product button is offered only while the sale holds an unknown barcode, which
    // AddProduct starts from.
    m_addProductButton->setVisible(!appData().sale.unknownBarcode.isEmpty());
    m_badge->setVisible(badge.has_value());
    if (!badge)
        return;
    m_badge->setText(*badge);
    // fitBadge comes before placeBadge, because the badge's position depends on its new width.
    m_setup.fitBadge(m_badge);
    placeBadge();
    m_badge->raise();
}

void BasketScreen::placeBadge()
{
    // Top-right corner: a 44-pixel button with an 18-pixel badge puts it at x 26, y 0.
    m_badge->move(m_clearButton->width() - m_badge->width(), 0);
}

void BasketScreen::drawList()
{
    const int count = lineCount();
    // Keeps the selection inside the basket: 3 lines with row 5 selected gives row 2, and an empty
    // basket gives row 0.
    if (m_selectedRow >= count)
        m_selectedRow = std::max(0, count - 1);
    m_basketList->draw(count, m_setup.lines.line, m_selectedRow);
    // A new row comes last in the window's Tab order: its quantity goes after
    // the row before it. A row taken away leaves the order as it was.
    m_orderedRows = std::min(m_orderedRows, m_basketList->rowCount());
    // Each new row is chained after the last ordered one. Example: 2 ordered rows and a list grown
    // to 4 chains rows 2 and 3 after row 1; shrinking to 1 sets the count to 1, so later growth
    // chains after row 0.
    for (; m_orderedRows < m_basketList->rowCount(); ++m_orderedRows)
        QWidget::setTabOrder(lastTabOfList(), m_basketList->row(m_orderedRows)->quantityField());
}

QWidget *BasketScreen::lastTabOfList() const
{
    // Uses the ordered count, not the list's row count, so it is always a field already in the
    // chain.
    if (m_orderedRows > 0)
        return m_basketList->row(m_orderedRows - 1)->quantityField();
    return m_basketList;
}

void BasketScreen::orderTabs()
{
    // Each widget is linked after the previous one, starting from the last row's quantity, so the
    // scan field and the action button stay after whatever tabsAfterList gives.
    QWidget *previous = lastTabOfList();
    const auto next = [&previous](QWidget *widget) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    };
    for (QWidget *widget : tabsAfterList())
        next(widget);
    next(m_scan);
    if (m_action)
        next(m_action);
}

void BasketScreen::fitTotal()
{
    BasketScreenParts::fitTotal(m_total, m_setup.total());
}

void BasketScreen::selectAdded(int line, bool newLine)
{
    m_selectedRow = line;
    drawList();
    // Only the first line added to an empty basket skips the jump: a new line with count 1 stays,
    // while a new second line or any added unit jumps.
    if (!newLine || lineCount() > 1)
        m_basketList->jumpTo(line);
}

void BasketScreen::showLine(int line)
{
    m_selectedRow = line;
    drawList();
    m_basketList->jumpTo(line);
}

void BasketScreen::startAtLastLine()
{
    if (lineCount() > 0)
        m_selectedRow = lineCount() - 1;
    build();
    if (lineCount() > 0)
        QTimer::singleShot(0, this, [this] { m_basketList->jumpTo(lineCount() - 1); });
}

void BasketScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can change the clear button's width, so the badge is placed again, but only while
    // shown.
    fitTotal();
    if (m_badge->isVisible())
        placeBadge();
}

// ---- following the shared state ---------------------------------------------------------

void BasketScreen::follow(const QList<AppDataArea *> &areas)
{
    new RedrawOnChange(this, areas, [this] {
        // Raised before build(), so an afterEdit that is running sees that this change already
        // drew the tab.
        ++m_toldDraws;
        build();
    });
}

void BasketScreen::afterEdit(const std::function<void()> &edit)
{
    // Example: m_toldDraws is 5 before; an edit that announces a change raises it to 6 and no
    // second build follows. A refused edit leaves 5, so the tab is drawn here once.
    const quint64 before = m_toldDraws;
    edit();
    if (m_toldDraws == before)
        build();
}

// ---- scanning and the item search -----------------------------------------------------

void BasketScreen::submitScan(const QString &text)
{
    m_scanQueue->submit(text);
}

void BasketScreen::showScanned(const QString &code, const std::function<void()> &add)
{
    focusScanField();
    // The cursor goes to the end of the shown code before the product is added and the tab
    // redrawn.
    m_itemSearch->setText(code);
    m_itemSearch->setCursorPosition(int(m_itemSearch->text().size()));
    afterEdit(add);
}

void BasketScreen::refuseScan(const QString &message, int durationMs)
{
    Toast::show(this, message, Toast::Kind::Error, durationMs);
    // The item search empties and the tab is drawn again, so nothing of the refused scan stays
    // shown.
    m_itemSearch->clear();
    build();
}

QStringList BasketScreen::itemRows(const QString &text)
{
    // Overwritten on every search, so pickItem and the lookup in addItemSearch always index the
    // latest suggestions.
    m_itemRows = m_setup.searchItems(text);
    QStringList rows;
    rows.reserve(m_itemRows.size());
    for (const ProductRef &p : std::as_const(m_itemRows))
        rows << p->item + QLatin1Char('\n') + p->barcode;
    return rows;
}

void BasketScreen::pickItem(int row)
{
    if (row < 0 || row >= m_itemRows.size())
        return;
    // Copied out first, because m_itemRows is refilled whenever the search provider runs again.
    const ProductRef picked = m_itemRows.at(row);
    afterEdit([&] { addPicked(*picked); });
    // Cleared on a later pass of the event loop, once the field has finished handling the choice.
    QTimer::singleShot(0, this, [this] { m_itemSearch->clear(); });
    focusScanField();
}

QString BasketScreen::partyRow(const QString &name, const QString &contactNo, const QString &taxNo)
{
    // Three lines per suggestion: the name, then the contact number and the tax number under their
    // labels.
    return name + QLatin1Char('\n') + tr("Contact number") + QStringLiteral(": ") + contactNo + QLatin1Char('\n')
           + tr("Tax number") + QStringLiteral(": ") + taxNo;
}

// ---- focus -------------------------------------------------------------------------

void BasketScreen::focusScanField()
{
    m_scanFocus->focus();
}

void BasketScreen::focusScanFieldSoon()
{
    m_scanFocus->focusSoon();
}

// ---- line edits and removal -------------------------------------------------------------

void BasketScreen::openQuantityDialog(int index)
{
    // The row signals carry plain indexes; one outside the basket opens no dialog.
    if (index < 0 || index >= lineCount())
        return;
    // A quantity typed into the row is applied only as the focus leaves it,
    // which the dialog's opening does: offer what the row shows.
    double quantity = m_setup.lines.line(index).quantity;
    if (const BasketRow *row = m_basketList->row(index)) {
        if (const std::optional<double> typed = m_setup.lines.rowQuantity(row->quantityField()->text()))
            quantity = *typed;
    }
    auto *dialog = new QuantityDialog(fixedText(quantity, 3), m_setup.lines.quantityRules(index), this);
    // The index is captured when the dialog opens, and the chosen quantity is applied to that
    // line.
    connect(dialog, &QuantityDialog::quantityChosen, this, [this, index](double q) {
        afterEdit([&] { report(QStringLiteral("_updateQuantity"), m_setup.lines.update(index, q)); });
    });
    // finished fires for every way the dialog closes, so the focus always returns to the scan
    // field.
    connect(dialog, &QDialog::finished, this, &BasketScreen::focusScanField);
    dialog->open();
}

void BasketScreen::showPicture(int index)
{
    if (index < 0 || index >= lineCount())
        return;
    const QString image = m_setup.lines.line(index).image;
    // A line without an image opens no dialog.
    if (image.isEmpty())
        return;
    auto *dialog = new PictureDialog(ProductImage::pathOf(image), this);
    dialog->open();
}

void BasketScreen::askRemove(int index)
{
    if (busy())
        return;
    QPointer<BasketScreen> self(this);
    ConfirmDialog *dialog = BasketScreenParts::askRemoveItem(this, [self, index] {
        // busy() is checked again at YES, because storing may have started while the question was
        // open; the guard also covers the screen being gone.
        if (self && !self->busy())
            self->removeLine(index);
    });
    if (!m_setup.removeDialogName.isEmpty())
        dialog->setObjectName(m_setup.removeDialogName);
    connect(dialog, &QDialog::finished, this, &BasketScreen::focusScanField);
}

void BasketScreen::askClearBasket()
{
    // An empty basket is cleared without asking.
    if (lineCount() == 0) {
        clearConfirmed();
        return;
    }
    confirmClearBasket();
}

void BasketScreen::confirmClearBasket()
{
    QPointer<BasketScreen> self(this);
    ConfirmDialog *dialog = BasketScreenParts::askClearBasket(this, [self] {
        if (self)
            self->clearConfirmed();
    });
    if (!m_setup.clearDialogName.isEmpty())
        dialog->setObjectName(m_setup.clearDialogName);
    connect(dialog, &QDialog::finished, this, &BasketScreen::focusScanField);
}

void BasketScreen::report(const QString &operation, const Status &status)
{
    // Only failures are logged; a successful status writes nothing.
    if (!status)
        DebugLog::write(operation + QStringLiteral(" error: ") + status.error());
}
