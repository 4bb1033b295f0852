/*
 * Runs a purchase checkout on a copy of the fields from ADD PURCHASE and keeps that copy in step
 * with the screen. Typing updates paidText. Presses on a field, Enter and the method buttons first
 * change m_fields through PurchaseCheckout and then redraw every field through showFields().
 * CheckoutFrame supplies the amount fields, the balance line, the watching of the fields and the
 * closing. choose() passes it the optional payment from methodPressed together with an emitter for
 * paymentChosen.
 */
#include "ui/purchase/purchase_checkout_dialog.h"

#include "core/global/global_values.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *methodButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(150, 50);
    // The button is not auto-default, so no method button becomes the dialog's default and takes a
    // Return meant for the paid field.
    button->setAutoDefault(false);
    // The paid field keeps the focus through a click, so that an empty field
    // is seen as empty and not first turned into "0.00" by leaving it; Tab
    // leaves it on purpose, and Space or Return presses the button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PurchaseCheckoutDialog::PurchaseCheckoutDialog(const PurchaseCheckout::Fields &fields, QWidget *parent)
    : CheckoutFrame(QStringLiteral("purchaseCheckoutDialog"), tr("CHECKOUT SALE"), parent), m_fields(fields)
{
    // 350 wide, narrower only when the window is.
    const int room = parent ? parent->window()->width() - 20 : 350;
    // For example, a 300-wide window gives 280; a 150-wide window gives 130, which is raised to
    // 200; with no parent the width is 350.
    setFixedWidth(std::clamp(room, 200, 350));
    setStyleSheet(Theme::Purchase::checkoutDialog());

    auto *heading = new QLabel(windowTitle(), this);
    heading->setObjectName(QStringLiteral("checkoutTitle"));
    heading->setStyleSheet(Theme::Purchase::checkoutTitle());
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("checkoutCloseButton"));
    close->setIcon(appIcon(AppIcon::Close, Theme::Colour::error));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(heading, 1);
    titleRow->addWidget(close);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(Theme::Purchase::checkoutDivider());

    auto *paid = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    // Both new fields are handed to takeAmounts, and the code after this uses them as m_paidField
    // and m_totalField.
    takeAmounts(paid, new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this));
    watchFields({m_paidField, m_totalField});
    for (QLineEdit *field : {m_paidField, m_totalField})
        field->setMinimumWidth(100);
    // textEdited fires only when the user types, so the showText calls in showFields() do not
    // write back into paidText.
    connect(m_paidField, &QLineEdit::textEdited, this, [this](const QString &text) { m_fields.paidText = text; });
    connect(m_paidField, &QLineEdit::returnPressed, this, [this] { paidEntered(m_fields); });

    QGridLayout *grid = fieldPair(tr("Paid Amount"), m_paidField, tr("Tax Inclusive"), m_totalField, 10, this);
    m_balanceLine->setWordWrap(true);

    m_accountButton = methodButton(QStringLiteral("accountButton"), tr("ACCOUNT"), this);
    m_cashButton = methodButton(QStringLiteral("cashButton"), tr("CASH"), this);
    connect(m_accountButton, &QPushButton::clicked, this,
            [this] { choose(QString::fromLatin1(PurchaseCheckout::accountMethod)); });
    connect(m_cashButton, &QPushButton::clicked, this,
            [this] { choose(QString::fromLatin1(PurchaseCheckout::cashMethod)); });
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_accountButton);
    buttons->addWidget(m_cashButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 18);
    layout->setSpacing(10);
    layout->addLayout(titleRow);
    layout->addWidget(line);
    layout->addLayout(grid);
    layout->addWidget(m_balanceLine);
    layout->addLayout(buttons);
    // The starting fields are drawn before the paid field takes the focus.
    showFields();
    m_paidField->setFocus(Qt::OtherFocusReason);
}

// A press on either amount field lets PurchaseCheckout change the fields first; any other press
// only redraws.
void PurchaseCheckoutDialog::fieldPressed(QObject *field)
{
    if (field == m_paidField)
        PurchaseCheckout::paidTapped(m_fields);
    else if (field == m_totalField)
        PurchaseCheckout::totalTapped(m_fields);
    showFields();
}

void PurchaseCheckoutDialog::showBalance()
{
    PurchaseCheckout::balanceAmount(m_fields);
    showFields();
}

void PurchaseCheckoutDialog::confirmByEnter()
{
    choose(QString::fromLatin1(PurchaseCheckout::cashMethod));
}

void PurchaseCheckoutDialog::choose(const QString &method)
{
    // Once the dialog is confirmed, later presses do nothing.
    if (isConfirmed())
        return;
    const std::optional<PurchaseCheckout::Payment> payment = PurchaseCheckout::methodPressed(m_fields, method);
    // The fields are redrawn before closing, so the dialog shows what methodPressed left, whether
    // or not it returned a payment.
    showFields();
    closeWith(payment, [this](const PurchaseCheckout::Payment &chosen) { Q_EMIT paymentChosen(chosen); });
}

void PurchaseCheckoutDialog::showFields()
{
    showText(m_paidField, m_fields.paidText);
    showText(m_totalField, m_fields.totalText);
    m_balanceLine->setText(m_fields.balanceText.text());
    // The colour of the balance line follows balanceIsGreen().
    m_balanceLine->setStyleSheet(Theme::Sales::balanceLine(m_fields.balanceIsGreen()));
}
