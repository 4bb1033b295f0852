/*
 * Manages a sale screen's share, reprint and kitchen-ticket reprint buttons and the dialogs behind
 * them. The buttons start as children of the screen; placeKotButton later moves the kitchen button
 * next to reprint in the bar's box layout. Two flags, m_reprinting and m_reprintingKot, and the
 * screen's busy callbacks decide which buttons are enabled. Every change goes through refresh,
 * which also runs whenever the global printer list changes. Jobs get hooks that reach this object
 * only through a QPointer, so a job that outlives it calls nothing.
 */
#include "ui/printing/receipt_actions.h"

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "documents/printing/receipt_job.h"
#include "ui/printing/a4_printer_list_dialog.h"
#include "ui/printing/print_receipt_dialog.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/printing/share_paper_dialog.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

#include <QBoxLayout>
#include <QLayout>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// Parented to the screen, so it is deleted along with the screen and its buttons.
ReceiptActions::ReceiptActions(QWidget *screen, std::function<bool()> isBusy, std::function<void(bool)> setBusy)
    : QObject(screen), m_screen(screen), m_isBusy(std::move(isBusy)), m_setBusy(std::move(setBusy))
{
    setObjectName(QStringLiteral("receiptActions"));
    auto makeButton = [screen](const QString &name, AppIcon icon) {
        auto *button = new QToolButton(screen);
        button->setObjectName(name);
        button->setIcon(appIcon(icon, Theme::Colour::onPrimary, 26));
        button->setIconSize(QSize(26, 26));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        return button;
    };
    m_share = makeButton(QStringLiteral("shareButton"), AppIcon::Document);
    m_share->setToolTip(tr("Export to PDF"));
    m_reprint = makeButton(QStringLiteral("reprintButton"), AppIcon::Printer);
    m_kot = makeButton(QStringLiteral("reprintKotButton"), AppIcon::Menu);

    connect(m_share, &QToolButton::clicked, this, [this] {
        // Share is ignored while the screen reports busy; with no busy callback it always goes
        // ahead.
        if (m_isBusy && m_isBusy())
            return;
        shareInvoiceDialog();
    });
    connect(m_reprint, &QToolButton::clicked, this, [this] {
        if (m_reprinting)
            return;
        // Set before the dialog opens, so a second click is ignored while it stands.
        setReprinting(true);
        rePrintReceiptDialog();
    });
    // No flag of its own here: the dialog's print sets it.
    connect(m_kot, &QToolButton::clicked, this, [this] {
        if (m_reprintingKot)
            return;
        rePrintKotDialog();
    });
    // The printers are listed while the screen already stands.
    connect(&globalPrinters(), &AppDataArea::changed, this, &ReceiptActions::refresh);
    refresh();
}

ReceiptScreenHooks ReceiptActions::hooks()
{
    // Each hook checks `self` first, so a job ending after this object is gone does nothing.
    QPointer<ReceiptActions> self(this);
    ReceiptScreenHooks h;
    h.setBusy = [self](bool busy) {
        if (self && self->m_setBusy)
            self->m_setBusy(busy);
    };
    // A job's end clears busy and the reprint flag together, then refreshes through setReprinting.
    h.jobEnded = [self] {
        if (!self)
            return;
        if (self->m_setBusy)
            self->m_setBusy(false);
        self->setReprinting(false);
    };
    h.kitchen = kitchenHooks();
    return ScreenJobHooks::receipt(m_screen, std::move(h));
}

KitchenScreenHooks ReceiptActions::kitchenHooks()
{
    QPointer<ReceiptActions> self(this);
    KitchenScreenHooks h = ScreenJobHooks::kitchen(m_screen);
    h.setBusy = [self](bool busy) {
        if (self)
            self->setScreenBusy(busy);
    };
    h.setReprintingKot = [self](bool on) {
        if (self)
            self->setReprintingKot(on);
    };
    return h;
}

void ReceiptActions::afterSaleStored()
{
    refresh();
    // With auto-print on, the sale prints at once without the prompt.
    if (appData().business.autoPrint)
        doReceiptPrint(false);
    else
        printReceiptDialog();
}

void ReceiptActions::doReceiptPrint(bool reprint)
{
    // A null job means nothing started, so nothing is connected and the hooks alone settle the
    // flags.
    if (ReceiptJob *job = ReceiptJob::doReceiptPrint(m_screen, hooks(), reprint))
        connect(job, &ReceiptJob::ended, this, &ReceiptActions::jobEnded);
}

void ReceiptActions::printReceiptDialog()
{
    auto *dialog = new PrintReceiptDialog(m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &PrintReceiptDialog::printChosen, this, [this] { doReceiptPrint(false); });
    // The A4 printer list gets fresh hooks, so that job clears the flags through jobEnded.
    connect(dialog, &PrintReceiptDialog::selectA4PrinterChosen, this, [this] { printerListDialog(m_screen, hooks()); });
    connect(dialog, &PrintReceiptDialog::closeChosen, this, [this] {
        // The screen settles after the dialog has gone.
        QTimer::singleShot(500, this, [this] { setReprinting(false); });
    });
    dialog->open();
}

void ReceiptActions::rePrintReceiptDialog()
{
    // The reprint flag stays set until the job ends.
    m_dialog = PrintReceiptDialog::askReprint(
        m_screen, this, [this] { doReceiptPrint(true); }, [this] { printerListDialog(m_screen, hooks()); },
        [this] { setReprinting(false); });
}

void ReceiptActions::shareInvoiceDialog()
{
    auto *dialog = new SharePaperDialog(m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SharePaperDialog::paperChosen, this, [this](SharePaperDialog::Paper paper) {
        // Any paper other than the 80 mm roll goes to the A4 invoice, whose end reaches this
        // object only through the hooks.
        if (paper == SharePaperDialog::Paper::Roll80mm) {
            if (ReceiptJob *job = ReceiptJob::share80mm(m_screen, hooks()))
                connect(job, &ReceiptJob::ended, this, &ReceiptActions::jobEnded);
        } else {
            ReceiptJob::a4Invoice(m_screen, true, hooks());
        }
    });
    dialog->open();
}

void ReceiptActions::rePrintKotDialog()
{
    auto *dialog = new PrintReceiptDialog(m_screen, PrintReceiptDialog::Purpose::KitchenTickets);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // Close settles the receipt flag, as the receipt reprint dialog's Close does.
    connect(dialog, &PrintReceiptDialog::closeChosen, this, [this] { setReprinting(false); });
    connect(dialog, &PrintReceiptDialog::printChosen, this, [this] {
        // Set before the check, so the button is disabled while tickets are sent, and cleared at
        // once when none are set up.
        setReprintingKot(true);
        const bool setUp =
            KitchenTicketRules::ticketsSetUp(appData().business.kotPrintCopies, globalPrinters().kotPrinterName);
        if (!setUp) {
            // Nothing to print after all: the button comes back.
            setReprintingKot(false);
            return;
        }
        // The tickets only: the job sets and clears the flags itself.
        ReceiptJob::kitchenTickets(m_screen, kitchenHooks(), [] {});
    });
    dialog->open();
}

void ReceiptActions::setScreenBusy(bool busy)
{
    if (m_setBusy)
        m_setBusy(busy);
    // Refreshed so the share button's enabled state follows the new busy state.
    refresh();
}

void ReceiptActions::setReprintingKot(bool on)
{
    m_reprintingKot = on;
    refresh();
}

void ReceiptActions::setReprinting(bool on)
{
    m_reprinting = on;
    refresh();
}

namespace {

// The layout that holds `widget` among the items of `layout` and its nested layouts.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget, int *at)
{
    // Searches depth first. It returns the first layout holding `widget`, and fills `at` only when
    // that layout is a QBoxLayout.
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            auto *box = qobject_cast<QBoxLayout *>(layout);
            if (box)
                *at = i;
            // A holder that is not a box layout returns null, and the caller's loop then goes on
            // with the next item.
            return box;
        }
        if (QBoxLayout *inner = boxHolding(item->layout(), widget, at))
            return inner;
    }
    return nullptr;
}

} // namespace

void ReceiptActions::placeKotButton()
{
    // Placed by the screen already, or nowhere to go yet.
    if (!m_screen || m_kot->parentWidget() != m_screen.data())
        return;
    QWidget *bar = m_reprint->parentWidget();
    // Reprint still sits directly on the screen, so there is no bar yet to join.
    if (!bar || bar == m_screen.data())
        return;
    int at = -1;
    if (QBoxLayout *box = boxHolding(bar->layout(), m_reprint, &at))
        box->insertWidget(at + 1, m_kot);
}

void ReceiptActions::refresh()
{
    const bool available = appData().sale.lastPrintAvailable;
    // Both buttons show only while the last sale can be printed again.
    m_share->setVisible(available);
    m_reprint->setVisible(available);
    m_share->setEnabled(!(m_isBusy && m_isBusy()));
    m_reprint->setEnabled(!m_reprinting);
    // The pending colour marks a reprint still under way.
    m_reprint->setIcon(appIcon(AppIcon::Printer, m_reprinting ? Theme::Colour::pending : Theme::Colour::raised, 26));
    const bool noPrinters = globalPrinters().printerList.isEmpty();
    const QString reconnect = tr("Reconnect the printer");
    // An empty printer list turns the tooltip into the reconnect hint.
    m_reprint->setToolTip(noPrinters ? reconnect : tr("Print last invoice"));

    placeKotButton();
    // The kitchen button shows only when the last sale is available and kitchen tickets are set
    // up.
    m_kot->setVisible(
        available
        && KitchenTicketRules::ticketsSetUp(appData().business.kotPrintCopies, globalPrinters().kotPrinterName));
    m_kot->setEnabled(!m_reprintingKot);
    m_kot->setIcon(appIcon(AppIcon::Menu, m_reprintingKot ? Theme::Colour::pending : Theme::Colour::raised, 26));
    m_kot->setToolTip(noPrinters ? reconnect : tr("Print last KOT"));
}
