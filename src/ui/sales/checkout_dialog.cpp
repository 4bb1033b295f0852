#include "ui/sales/checkout_dialog.h"

#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/toast.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CheckoutMath;

namespace {

QString pick(const LocalText &text)
{
    return AppLocalizations::pick(text.english, text.arabic);
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(GlobalColors::css(GlobalColors::lightGrey)));
    return line;
}

QToolButton *iconButton(const QString &name, AppIcon icon, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, colour, 28));
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;")
                             .arg(GlobalColors::css(GlobalColors::primary)));
    return label;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(GlobalColors::css(GlobalColors::greyLight)));
    return label;
}

void setTextIfChanged(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

// ---- PAYMENT METHOD ------------------------------------------------------------

PaymentMethodDialog::PaymentMethodDialog(Kind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Smart ? QStringLiteral("smartPaymentMethodDialog")
                                      : QStringLiteral("paymentMethodDialog"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QStringLiteral("PAYMENT METHOD"));
    setFixedWidth(400);
    setStyleSheet(QStringLiteral(
                      "PaymentMethodDialog { background-color: %1; }"
                      "QPushButton[chip=\"true\"] { border: 1px solid %2; border-radius: 16px; padding: 6px 16px;"
                      " font-size: 14px; font-weight: bold; color: %2; background-color: white; }"
                      "QPushButton[chip=\"true\"]:checked { color: white; background-color: %2; }"
                      "QPushButton#paymentContinueButton { color: white; background-color: %3; border: none;"
                      " border-radius: 4px; padding: 8px 18px; font-weight: bold; }"
                      "QPushButton#paymentContinueButton:disabled { background-color: %4; }"
                      "QPushButton#paymentCancelButton { color: %2; background: transparent; border: none;"
                      " padding: 8px 14px; font-weight: bold; }")
                      .arg(GlobalColors::css(GlobalColors::white), GlobalColors::css(GlobalColors::primary),
                           GlobalColors::css(GlobalColors::red), GlobalColors::css(GlobalColors::lightGrey)));

    // Title row: the title, then the close icon (and the smart dialog's arrow).
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel(QStringLiteral("paymentTitle"), QStringLiteral("PAYMENT METHOD"), this), 1);
    auto *close = iconButton(QStringLiteral("paymentCloseButton"), AppIcon::Cancel, GlobalColors::red, this);
    titleRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    if (kind == Kind::Smart) {
        auto *arrow = iconButton(QStringLiteral("paymentArrowButton"), AppIcon::ArrowForward, GlobalColors::primary, this);
        titleRow->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this] {
            if (m_reported)
                return;
            m_reported = true;
            done(QDialog::Accepted);
            Q_EMIT fullDialogsRequested();
        });
    }

    // The chips, in a row that scrolls sideways when it does not fit.
    auto *chipRow = new QWidget;
    auto *chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(0, 4, 0, 4);
    chipLayout->setSpacing(8);
    const QStringList methods = paymentMethods();
    for (int i = 0; i < methods.size(); ++i) {
        auto *chip = new QPushButton(methods[i], chipRow);
        chip->setObjectName(QStringLiteral("paymentChip%1").arg(i));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] { chipTapped(i); });
        chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    chipLayout->addStretch(1);
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("paymentChipRow"));
    scroller->setWidget(chipRow);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setFixedHeight(chipRow->sizeHint().height() + 8);
    scroller->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(10);
    layout->addLayout(titleRow);
    layout->addWidget(divider(this));
    layout->addWidget(scroller);
    layout->addWidget(divider(this));

    if (kind == Kind::Full) {
        auto *cancel = new QPushButton(QStringLiteral(" CANCEL "), this);
        cancel->setObjectName(QStringLiteral("paymentCancelButton"));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        m_continue = new QPushButton(QStringLiteral("CONTINUE"), this);
        m_continue->setObjectName(QStringLiteral("paymentContinueButton"));
        m_continue->setAutoDefault(false);
        connect(m_continue, &QPushButton::clicked, this, [this] {
            if (m_reported || appData().paymentMethodIndex < 0)
                return;
            m_reported = true;
            done(QDialog::Accepted);
            Q_EMIT continued();
        });
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(m_continue);
        layout->addLayout(buttons);
    }

    connect(this, &QDialog::rejected, this, [this] {
        if (m_reported)
            return;
        m_reported = true;
        Q_EMIT cancelled();
    });
    refresh();
}

void PaymentMethodDialog::chipTapped(int index)
{
    if (m_reported)
        return;
    AppData &app = appData();
    if (m_kind == Kind::Full && app.paymentMethodIndex == index) {
        // A second tap takes the choice back; the method's text stays.
        app.paymentMethodIndex = -1;
        refresh();
        return;
    }
    app.paymentMethodIndex = index;
    refresh();
    Q_EMIT methodSelected(index, paymentMethods().value(index));
    if (m_kind == Kind::Smart) {
        m_reported = true;
        done(QDialog::Accepted);
        Q_EMIT continued();
    }
}

void PaymentMethodDialog::refresh()
{
    const int selected = appData().paymentMethodIndex;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(i == selected);
    if (m_continue)
        m_continue->setEnabled(selected >= 0);
}

// ---- CHECKOUT SALE -------------------------------------------------------------

CheckoutDialog::CheckoutDialog(const CheckoutFields &fields, QWidget *parent)
    : QDialog(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("checkoutDialog"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    const QString title = tr("CHECKOUT SALE");
    setWindowTitle(title);
    setFixedWidth(350);
    setStyleSheet(QStringLiteral(
                      "CheckoutDialog { background-color: %1; }"
                      "QLineEdit { font-size: 16px; padding: 6px; border: 1px solid %2; border-radius: 4px;"
                      " background-color: white; }"
                      "QLineEdit[readOnly=\"true\"] { background-color: %3; }"
                      "QCheckBox { font-size: 14px; }"
                      "QLabel#discountMessage { color: %4; font-size: 14px; }"
                      "QPushButton#checkoutSaleButton { color: white; background-color: %4; border: none;"
                      " border-radius: 4px; font-size: 18px; font-weight: bold; }")
                      .arg(GlobalColors::css(GlobalColors::white), GlobalColors::css(GlobalColors::lightGrey),
                           GlobalColors::css(GlobalColors::textBg), GlobalColors::css(GlobalColors::red)));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel(QStringLiteral("checkoutTitle"), title, this), 1);
    auto *close = iconButton(QStringLiteral("checkoutCloseButton"), AppIcon::Cancel, GlobalColors::red, this);
    titleRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_inclusiveBox = new QCheckBox(tr("Tax incl price"), this);
    m_inclusiveBox->setObjectName(QStringLiteral("taxInclusiveBox"));
    m_exclusiveBox = new QCheckBox(tr("Tax excl price"), this);
    m_exclusiveBox->setObjectName(QStringLiteral("taxExclusiveBox"));
    for (QCheckBox *box : {m_inclusiveBox, m_exclusiveBox})
        box->setFocusPolicy(Qt::NoFocus);
    // Either box selects its own mode, ticked or not: a pair of radio buttons.
    connect(m_inclusiveBox, &QCheckBox::clicked, this, [this] { chooseTaxMode(true); });
    connect(m_exclusiveBox, &QCheckBox::clicked, this, [this] { chooseTaxMode(false); });
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_inclusiveBox);
    modeRow->addWidget(m_exclusiveBox);

    m_rateField = new PatternLineEdit(AppData::amountPattern4, PatternLineEdit::Mode::WholeText, this);
    m_rateField->setObjectName(QStringLiteral("discountRateField"));
    m_amountField = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    m_amountField->setObjectName(QStringLiteral("discountAmountField"));
    m_paidField = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    m_paidField->setObjectName(QStringLiteral("paidField"));
    m_totalField = new QLineEdit(this);
    m_totalField->setObjectName(QStringLiteral("totalField"));
    m_totalField->setReadOnly(true);
    m_totalField->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *field : {m_rateField, m_amountField, m_paidField, m_totalField}) {
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->installEventFilter(this);
    }
    connect(m_rateField, &QLineEdit::textEdited, this, &CheckoutDialog::rateEdited);
    connect(m_amountField, &QLineEdit::textEdited, this, &CheckoutDialog::amountEdited);
    connect(m_paidField, &QLineEdit::textEdited, this, [this](const QString &text) { m_fields.paidText = text; });

    auto *discountGrid = new QGridLayout;
    discountGrid->setHorizontalSpacing(12);
    discountGrid->addWidget(fieldLabel(tr("Disc. Rate%"), this), 0, 0);
    discountGrid->addWidget(fieldLabel(tr("Disc. Amount"), this), 0, 1);
    discountGrid->addWidget(m_rateField, 1, 0);
    discountGrid->addWidget(m_amountField, 1, 1);

    m_discountMessage = new QLabel(this);
    m_discountMessage->setObjectName(QStringLiteral("discountMessage"));
    m_discountMessage->setWordWrap(true);
    m_discountMessage->setAlignment(Qt::AlignCenter);

    auto *paidGrid = new QGridLayout;
    paidGrid->setHorizontalSpacing(12);
    paidGrid->addWidget(fieldLabel(tr("Paid Amount"), this), 0, 0);
    // The total carries this label in both modes.
    paidGrid->addWidget(fieldLabel(tr("Tax Inclusive"), this), 0, 1);
    paidGrid->addWidget(m_paidField, 1, 0);
    paidGrid->addWidget(m_totalField, 1, 1);

    m_balanceLine = new QLabel(this);
    m_balanceLine->setObjectName(QStringLiteral("balanceLine"));
    m_balanceLine->setAlignment(Qt::AlignCenter);
    m_balanceLine->setMinimumHeight(28);

    m_checkoutButton = new QPushButton(tr("CHECKOUT"), this);
    m_checkoutButton->setObjectName(QStringLiteral("checkoutSaleButton"));
    m_checkoutButton->setFixedHeight(50);
    m_checkoutButton->setAutoDefault(false);
    // The paid field keeps the focus through the press, so an empty field is
    // seen as empty and not first turned into "0.00" by leaving it.
    m_checkoutButton->setFocusPolicy(Qt::NoFocus);
    connect(m_checkoutButton, &QPushButton::clicked, this, &CheckoutDialog::checkout);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 18);
    layout->setSpacing(10);
    layout->addLayout(titleRow);
    layout->addWidget(divider(this));
    layout->addLayout(modeRow);
    layout->addWidget(divider(this));
    layout->addLayout(discountGrid);
    layout->addWidget(m_discountMessage);
    layout->addLayout(paidGrid);
    layout->addWidget(m_balanceLine);
    layout->addWidget(m_checkoutButton);

    connect(this, &QDialog::rejected, this, [this] {
        if (!m_confirmed)
            Q_EMIT cancelled();
    });

    dialogOpened(m_fields);
    showTaxMode();
    showFields();
}

bool CheckoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_rateField || watched == m_amountField) {
            discountReset(m_fields, BasketTotals::current());
            showFields();
        } else if (watched == m_paidField) {
            paidCleared(m_fields);
            showFields();
        } else if (watched == m_totalField) {
            totalCopiedToPaid(m_fields);
            showFields();
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_paidField) {
        // Another application taking the focus is not the cashier leaving the field.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            balanceAmount(m_fields);
            showFields();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CheckoutDialog::chooseTaxMode(bool inclusive)
{
    // The focus leaves the fields first, as a tap on a box does.
    setFocus();
    const Status stored = CompleteSale::storeTaxMode(inclusive);
    if (!stored) {
        Toast::error(this, tr("TAX MODE NOT SAVED"));
        showTaxMode();
        return;
    }
    taxModeChosen(m_fields, BasketTotals::current());
    showTaxMode();
    showFields();
    Q_EMIT taxModeSwitched();
}

void CheckoutDialog::rateEdited(const QString &text)
{
    if (!rateChanged(m_fields, BasketTotals::current(), text))
        m_rateField->setText(m_fields.discountRateText);
    showFields();
}

void CheckoutDialog::amountEdited(const QString &text)
{
    if (!amountChanged(m_fields, BasketTotals::current(), text))
        m_amountField->setText(m_fields.discountAmountText);
    showFields();
}

void CheckoutDialog::checkout()
{
    if (m_confirmed)
        return;
    const std::optional<CheckoutDecision> decision = checkoutPressed(m_fields, BasketTotals::current());
    showFields();
    if (!decision)
        return;
    m_confirmed = true;
    done(QDialog::Accepted);
    Q_EMIT checkoutConfirmed(*decision);
}

void CheckoutDialog::showTaxMode()
{
    const bool inclusive = appData().taxInclusivePrice;
    m_inclusiveBox->setChecked(inclusive);
    m_exclusiveBox->setChecked(!inclusive);
}

void CheckoutDialog::showFields()
{
    setTextIfChanged(m_rateField, m_fields.discountRateText);
    setTextIfChanged(m_amountField, m_fields.discountAmountText);
    setTextIfChanged(m_paidField, m_fields.paidText);
    setTextIfChanged(m_totalField, m_fields.totalText);
    m_discountMessage->setText(pick(m_fields.discountMessage));
    m_discountMessage->setVisible(!m_fields.discountMessage.isEmpty());
    m_balanceLine->setText(pick(m_fields.balanceText));
    const QColor tone = m_fields.balanceIsGreen() ? GlobalColors::primary : GlobalColors::red;
    m_balanceLine->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(GlobalColors::css(tone)));
    m_balanceLine->setProperty("green", m_fields.balanceIsGreen());
}

// ---- the flow ------------------------------------------------------------------

CheckoutFlow::CheckoutFlow(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock)
    : QObject(screen), m_screen(screen), m_hooks(std::move(hooks)), m_clock(std::move(clock))
{
}

CheckoutFlow *CheckoutFlow::start(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock)
{
    if (!screen || appData().cartList.isEmpty())
        return nullptr;
    if (hooks.isBusy && hooks.isBusy())
        return nullptr;
    const QList<CheckoutFlow *> running = screen->findChildren<CheckoutFlow *>(QString(), Qt::FindDirectChildrenOnly);
    for (const CheckoutFlow *flow : running) {
        if (!flow->m_finished)
            return nullptr;
    }

    auto *flow = new CheckoutFlow(screen, std::move(hooks), std::move(clock));
    flow->m_fields = checkoutTapped(BasketTotals::current());
    appData().paymentMethodIndex = -1;
    flow->openPaymentDialog(appData().smartCheckout ? PaymentMethodDialog::Kind::Smart
                                                    : PaymentMethodDialog::Kind::Full);
    return flow;
}

void CheckoutFlow::openPaymentDialog(PaymentMethodDialog::Kind kind)
{
    auto *dialog = new PaymentMethodDialog(kind, m_screen);
    m_dialog = dialog;
    connect(dialog, &PaymentMethodDialog::methodSelected, this, [this](int, const QString &method) {
        m_paymentMethod = method;
        Q_EMIT paymentMethodChosen(method);
    });
    connect(dialog, &PaymentMethodDialog::cancelled, this, &CheckoutFlow::finish);
    connect(dialog, &PaymentMethodDialog::fullDialogsRequested, this,
            [this] { openPaymentDialog(PaymentMethodDialog::Kind::Full); });
    connect(dialog, &PaymentMethodDialog::continued, this, [this, kind] {
        if (kind == PaymentMethodDialog::Kind::Smart)
            complete(smartCheckout(BasketTotals::current()));
        else
            openCheckoutDialog();
    });
    dialog->open();
}

void CheckoutFlow::openCheckoutDialog()
{
    auto *dialog = new CheckoutDialog(m_fields, m_screen);
    m_dialog = dialog;
    connect(dialog, &CheckoutDialog::taxModeSwitched, this, [this] {
        if (m_hooks.refreshAmount)
            m_hooks.refreshAmount();
    });
    connect(dialog, &CheckoutDialog::cancelled, this, &CheckoutFlow::finish);
    connect(dialog, &CheckoutDialog::checkoutConfirmed, this, [this, dialog](const CheckoutDecision &decision) {
        m_fields = dialog->fields();
        complete(decision);
    });
    dialog->open();
}

void CheckoutFlow::complete(const CheckoutDecision &decision)
{
    // One completion at a time: a sale being stored or a receipt being made
    // holds the screen busy.
    if (m_completing || m_finished || (m_hooks.isBusy && m_hooks.isBusy())) {
        finish();
        return;
    }
    m_completing = true;
    if (m_hooks.setBusy)
        m_hooks.setBusy(true);

    const CompleteSale::Outcome outcome = CompleteSale::completeSale({m_paymentMethod, decision}, m_clock);
    if (!outcome.ok()) {
        if (m_hooks.setBusy)
            m_hooks.setBusy(false);
        const QString message = pick(outcome.message());
        if (m_screen)
            Toast::error(m_screen, message);
        Q_EMIT saleFailed(message);
        finish();
        return;
    }

    if (m_hooks.resetAfterSale)
        m_hooks.resetAfterSale();
    if (m_hooks.setBusy)
        m_hooks.setBusy(false);
    // The second clearing reloads the products, which the sale has stored by now.
    if (m_screen && m_hooks.clearBasket)
        QTimer::singleShot(250, m_screen.data(), m_hooks.clearBasket);
    Q_EMIT saleStored();
    finish();
}

void CheckoutFlow::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
    deleteLater();
}
