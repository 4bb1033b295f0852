/*
 * Lets the cashier pick a payment method from a row of checkable chips, in a smart or a full kind.
 * The chosen index lives in appData().sale.paymentMethodIndex, not in the dialog, and refresh
 * mirrors it onto the chips and CONTINUE. In the smart kind a chip tap chooses and continues at
 * once, and the arrow asks for the full dialogs; in the full kind a tap toggles the choice and
 * CONTINUE or CANCEL ends it. m_reported lets each dialog emit at most one of continued,
 * fullDialogsRequested and cancelled, and the dialog deletes itself once closed.
 */
#include "ui/sales/payment_method_dialog.h"

#include "core/global/global_values.h"
#include "core/sales/checkout_math.h"
#include "ui/sales/checkout_dialog_parts.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/desktop_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CheckoutMath;
using CheckoutDialogParts::divider;
using CheckoutDialogParts::iconButton;
using CheckoutDialogParts::titleLabel;

PaymentMethodDialog::PaymentMethodDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Smart ? QStringLiteral("smartPaymentMethodDialog")
                                      : QStringLiteral("paymentMethodDialog"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    const QString title = tr("PAYMENT METHOD");
    setWindowTitle(title);
    setFixedWidth(400);
    setStyleSheet(Theme::Sales::paymentMethodDialog());

    // Title row: the title, then the close icon (and the smart dialog's arrow).
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel(QStringLiteral("paymentTitle"), title, this), 1);
    auto *close = iconButton(QStringLiteral("paymentCloseButton"), AppIcon::Cancel, Theme::Colour::error, this);
    close->setToolTip(tr("Close"));
    titleRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    if (kind == Kind::Smart) {
        auto *arrow =
            iconButton(QStringLiteral("paymentArrowButton"), AppIcon::ArrowForward, Theme::Colour::primary, this);
        arrow->setToolTip(tr("Discount and paid amount"));
        arrow->setFocusPolicy(Qt::TabFocus);
        titleRow->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this] {
            if (m_reported)
                return;
            // The flag is set before done, so the rejected handler and later chip taps report
            // nothing further.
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
        // Chips are named by their position: paymentChip0, paymentChip1 and so on.
        chip->setObjectName(QStringLiteral("paymentChip%1").arg(i));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        // Reached by Tab and pressed by Space or Return, as a tap; a click takes no focus.
        chip->setFocusPolicy(Qt::TabFocus);
        chip->setCursor(Qt::PointingHandCursor);
        // The index is captured by value and looked up in paymentMethods when tapped.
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
    // The height is fixed to the chips' own height plus 8, so the row never grows vertically.
    scroller->setFixedHeight(chipRow->sizeHint().height() + 8);
    scroller->setStyleSheet(Theme::Sales::paymentChipRow());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(10);
    layout->addLayout(titleRow);
    layout->addWidget(divider(this));
    layout->addWidget(scroller);
    layout->addWidget(divider(this));

    if (kind == Kind::Full) {
        auto *cancel = new QPushButton(tr(" CANCEL "), this);
        cancel->setObjectName(QStringLiteral("paymentCancelButton"));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        m_continue = new QPushButton(tr("CONTINUE"), this);
        m_continue->setObjectName(QStringLiteral("paymentContinueButton"));
        // Return continues with the chosen method.
        DesktopKeys::setDefaultButton(m_continue);
        connect(m_continue, &QPushButton::clicked, this, [this] {
            // The index check also guards Return, which reaches this default button even while it
            // shows no choice.
            if (m_reported || appData().sale.paymentMethodIndex < 0)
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

    // Every rejection, whether from the close icon, CANCEL or Escape, ends here; it reports
    // cancelled only when nothing else was reported first.
    connect(this, &QDialog::rejected, this, [this] {
        if (m_reported)
            return;
        m_reported = true;
        Q_EMIT cancelled();
    });
    refresh();
    // It opens with nothing pressable focused, so that a stray Return (a
    // scanner's) chooses no method; Tab goes on to the arrow and the chips.
    DesktopKeys::focusOnOpen(this, this);
}

void PaymentMethodDialog::chipTapped(int index)
{
    if (m_reported)
        return;
    AppData &app = appData();
    // Only the full kind takes a choice back; in the smart kind a tap always chooses.
    if (m_kind == Kind::Full && app.sale.paymentMethodIndex == index) {
        // A second tap takes the choice back; the method's text stays.
        app.sale.paymentMethodIndex = -1;
        refresh();
        return;
    }
    app.sale.paymentMethodIndex = index;
    refresh();
    // value returns an empty string for an index past the end of the list.
    Q_EMIT methodSelected(index, paymentMethods().value(index));
    if (m_kind == Kind::Smart) {
        // In the smart kind the first tap is final and closes the dialog.
        m_reported = true;
        done(QDialog::Accepted);
        Q_EMIT continued();
    }
}

void PaymentMethodDialog::refresh()
{
    const int selected = appData().sale.paymentMethodIndex;
    // A click toggles a checkable button by itself; this puts every chip back to match the stored
    // index, so at most one is checked and none when it is -1.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(i == selected);
    // Only the full kind has CONTINUE; it is pressable only while a method is chosen.
    if (m_continue)
        m_continue->setEnabled(selected >= 0);
}
