/*
 * Builds the checkout window and holds every amount it shows in m_fields, a
 * CheckoutMath::CheckoutFields. Each user action passes m_fields, often with the current basket
 * totals, to a helper that updates it, and showFields then writes m_fields back into the widgets.
 * Field presses and balance requests reach the dialog through the fieldPressed and showBalance
 * overrides, and heldState and giveBackState save and restore the fields as one value. The tax
 * mode is not kept in m_fields: it is stored at once and read back from the business settings.
 */
#include "ui/sales/checkout_dialog.h"

#include "core/global/global_values.h"
#include "core/sales/complete_sale.h"
#include "ui/sales/checkout_dialog_parts.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/toast.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CheckoutMath;
using CheckoutDialogParts::divider;
using CheckoutDialogParts::iconButton;
using CheckoutDialogParts::titleLabel;

CheckoutDialog::CheckoutDialog(const CheckoutFields &fields, QWidget *parent)
    : CheckoutFrame(QStringLiteral("checkoutDialog"), tr("CHECKOUT SALE"), parent), m_fields(fields)
{
    setFixedWidth(350);
    setStyleSheet(Theme::Sales::checkoutDialog());

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel(QStringLiteral("checkoutTitle"), windowTitle(), this), 1);
    auto *close = iconButton(QStringLiteral("checkoutCloseButton"), AppIcon::Cancel, Theme::Colour::error, this);
    close->setToolTip(tr("Close"));
    titleRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_inclusiveBox = new QCheckBox(tr("Tax incl price"), this);
    m_inclusiveBox->setObjectName(QStringLiteral("taxInclusiveBox"));
    m_exclusiveBox = new QCheckBox(tr("Tax excl price"), this);
    m_exclusiveBox->setObjectName(QStringLiteral("taxExclusiveBox"));
    // With no focus of their own, the boxes never take Enter or Tab from the fields; chooseTaxMode
    // moves the focus off the fields itself.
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
    // The paid field is built as a pattern field and the total as a plain line edit; both go to
    // takeAmounts, and from the next line on the code works with m_paidField and m_totalField.
    auto *paid = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    takeAmounts(paid, new QLineEdit(this));
    // These four are exactly the fields that fieldPressed tells apart.
    watchFields({m_rateField, m_amountField, m_paidField, m_totalField});
    // textEdited, unlike textChanged, is not emitted by setText, so showFields writing the texts
    // back never calls these handlers again.
    connect(m_rateField, &QLineEdit::textEdited, this, &CheckoutDialog::rateEdited);
    connect(m_amountField, &QLineEdit::textEdited, this, &CheckoutDialog::amountEdited);
    // Typing in the paid field only records the text; the balance follows on Enter or through
    // showBalance.
    connect(m_paidField, &QLineEdit::textEdited, this, [this](const QString &text) { m_fields.paidText = text; });
    // The keyboard way through: a discount, Enter, the paid amount, Enter for
    // the change, Enter again for CHECKOUT.
    for (QLineEdit *discount : {m_rateField, m_amountField})
        connect(discount, &QLineEdit::returnPressed, this, [this] {
            m_paidField->setFocus(Qt::OtherFocusReason);
            m_paidField->selectAll();
        });
    connect(m_paidField, &QLineEdit::returnPressed, this, [this] { paidEntered(m_fields); });

    QGridLayout *discountGrid = fieldPair(tr("Disc. Rate%"), m_rateField, tr("Disc. Amount"), m_amountField, 12, this);

    m_discountMessage = new QLabel(this);
    m_discountMessage->setObjectName(QStringLiteral("discountMessage"));
    m_discountMessage->setWordWrap(true);
    m_discountMessage->setAlignment(Qt::AlignCenter);

    // The total carries "Tax Inclusive" in both modes.
    QGridLayout *paidGrid = fieldPair(tr("Paid Amount"), m_paidField, tr("Tax Inclusive"), m_totalField, 12, this);

    m_checkoutButton = new QPushButton(tr("CHECKOUT"), this);
    m_checkoutButton->setObjectName(QStringLiteral("checkoutSaleButton"));
    m_checkoutButton->setFixedHeight(50);
    // Without auto-default, Enter in a field does not press CHECKOUT behind the fields' own Enter
    // handling.
    m_checkoutButton->setAutoDefault(false);
    // The paid field keeps the focus through a click, so an empty field is
    // seen as empty and not first turned into "0.00" by leaving it; Tab
    // leaves it on purpose.
    m_checkoutButton->setFocusPolicy(Qt::TabFocus);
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

    // The fields are prepared before anything is shown, and the boxes and fields are then filled
    // from them.
    dialogOpened(m_fields);
    showTaxMode();
    showFields();
    // The paid field opens holding the total, selected so that typing replaces it.
    DesktopKeys::focusOnOpen(this, m_paidField);
}

void CheckoutDialog::fieldPressed(QObject *field)
{
    // A press on either discount field resets the discount against the current basket totals; the
    // text fields are then refilled whichever field was pressed.
    if (field == m_rateField || field == m_amountField)
        discountReset(m_fields, BasketTotals::current());
    else if (field == m_paidField)
        paidCleared(m_fields);
    else if (field == m_totalField)
        totalCopiedToPaid(m_fields);
    showFields();
}

void CheckoutDialog::giveBackState(const std::any &state)
{
    // The pointer form of any_cast yields null for a state of any other type, which is then
    // ignored.
    if (const auto *fields = std::any_cast<CheckoutMath::CheckoutFields>(&state)) {
        m_fields = *fields;
        showFields();
    }
}

void CheckoutDialog::showBalance()
{
    balanceAmount(m_fields);
    showFields();
}

void CheckoutDialog::chooseTaxMode(bool inclusive)
{
    // The focus leaves the fields first, as a tap on a box does.
    setFocus();
    // The click has already toggled the box; if the mode is not stored, showTaxMode sets both
    // boxes back from the saved setting. A tick on an already ticked box is also undone this way,
    // which keeps the pair acting like radio buttons.
    const Status stored = CompleteSale::storeTaxMode(inclusive);
    if (!stored) {
        Toast::error(this, tr("TAX MODE NOT SAVED"));
        showTaxMode();
        return;
    }
    taxModeChosen(m_fields, BasketTotals::current());
    showTaxMode();
    showFields();
}

void CheckoutDialog::rateEdited(const QString &text)
{
    // When rateChanged refuses the text, the field goes back to the last accepted rate; the amount
    // field works the same way below.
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
    // After a confirmed checkout, further presses or Enters do nothing.
    if (isConfirmed())
        return;
    // The fields are refreshed before closeWith, so that when checkoutPressed gives no decision,
    // the dialog stays open showing why.
    const std::optional<CheckoutDecision> decision = checkoutPressed(m_fields, BasketTotals::current());
    showFields();
    closeWith(decision, [this](const CheckoutDecision &confirmed) { Q_EMIT checkoutConfirmed(confirmed); });
}

void CheckoutDialog::showTaxMode()
{
    // The boxes follow the stored setting, not the last click.
    const bool inclusive = appData().business.taxInclusivePrice;
    m_inclusiveBox->setChecked(inclusive);
    m_exclusiveBox->setChecked(!inclusive);
}

void CheckoutDialog::showFields()
{
    showText(m_rateField, m_fields.discountRateText);
    showText(m_amountField, m_fields.discountAmountText);
    showText(m_paidField, m_fields.paidText);
    showText(m_totalField, m_fields.totalText);
    m_discountMessage->setText(m_fields.discountMessage.text());
    // An empty message is hidden so it takes no room in the layout.
    m_discountMessage->setVisible(!m_fields.discountMessage.isEmpty());
    m_balanceLine->setText(m_fields.balanceText.text());
    m_balanceLine->setStyleSheet(Theme::Sales::balanceLine(m_fields.balanceIsGreen()));
    // The colour is set both as a style sheet and as a property, so either can be read back.
    m_balanceLine->setProperty("green", m_fields.balanceIsGreen());
}
