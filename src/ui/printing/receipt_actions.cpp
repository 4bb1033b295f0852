#include "ui/printing/receipt_actions.h"

#include "ui/theme/global_colors.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/a4_invoice_printer.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "documents/printing/printing_service.h"
#include "core/printing/receipt_print_rules.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/toast.h"

#include "documents/receipt/receipt_document.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ReceiptJob::PdfBuilder g_builder;
ReceiptJob::KitchenTickets g_kitchen;
ReceiptJob::A4Invoice g_a4;

// The share's page: fixed margins, a larger font and wider item columns than the print's.
ReceiptPageSettings sharePageSettings()
{
    ReceiptPageSettings page;
    page.marginLeft = 5.0;
    page.marginRight = 5.0;
    page.marginTop = 10.0;
    page.marginBottom = 10.0;
    page.baseFontSize = 10.0;
    page.amountColumnWidth = 20.44;
    page.quantityColumnWidth = 17.42;
    page.priceColumnWidth = 17.42;
    page.numberColumnWidth = 13.4;
    return page;
}

Result<QByteArray> defaultBuilder(const QList<ReceiptPrintModel> &lines, ReceiptJob::Kind kind)
{
    ReceiptContext context = ReceiptContext::fromAppData();
    if (kind == ReceiptJob::Kind::Share80mm)
        context.page = sharePageSettings();
    return buildReceiptPdf(lines, context);
}


QString failedText(ReceiptJob::Kind kind)
{
    return kind == ReceiptJob::Kind::Share80mm
               ? QCoreApplication::translate("ReceiptJob", "COULD NOT SHARE THE RECEIPT")
               : QCoreApplication::translate("ReceiptJob", "COULD NOT PRINT THE RECEIPT");
}

} // namespace

// ---- ReceiptJob -----------------------------------------------------------

void ReceiptJob::setPdfBuilder(PdfBuilder builder) { g_builder = std::move(builder); }
void ReceiptJob::setKitchenTickets(KitchenTickets tickets) { g_kitchen = std::move(tickets); }
void ReceiptJob::setA4Invoice(A4Invoice invoice) { g_a4 = std::move(invoice); }

ScreenDocumentJob::ScreenDocumentJob(QWidget *screen, ReceiptScreenHooks hooks)
    : m_screen(screen), m_hooks(std::move(hooks))
{
}

void ScreenDocumentJob::failWith(const QString &message, const QString &toast)
{
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    ReceiptJob::showScreenToast(m_screen, toast);
    end(false);
}

void ScreenDocumentJob::end(bool ok)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_screen && m_hooks.jobEnded)
        m_hooks.jobEnded();
    Q_EMIT ended(ok);
    deleteLater();
}

ReceiptJob::ReceiptJob(QWidget *screen, ReceiptScreenHooks hooks, Kind kind, bool reprint)
    : ScreenDocumentJob(screen, std::move(hooks)), m_kind(kind), m_reprint(reprint)
{
}

ReceiptJob *ReceiptJob::doReceiptPrint(QWidget *screen, ReceiptScreenHooks hooks, bool reprint)
{
    if (!globalPrinters().is80mmPrinter) {
        if (g_a4) {
            g_a4(screen, false, std::move(hooks));
            return nullptr;
        }
        // The A4 invoice is not part of this build: the job ends as a failure.
    }
    auto *job = new ReceiptJob(screen, std::move(hooks), Kind::Print80mm, reprint);
    // Starts after the caller has returned, as the dialogs close first.
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

ReceiptJob *ReceiptJob::share80mm(QWidget *screen, ReceiptScreenHooks hooks)
{
    auto *job = new ReceiptJob(screen, std::move(hooks), Kind::Share80mm, false);
    job->begin();
    return job;
}

void ReceiptJob::showScreenToast(QWidget *screen, const QString &text)
{
    if (!screen || !screen->isVisible())
        return;
    Toast::show(screen, text, Toast::Kind::Error, Toast::lingeringErrorDurationMs);
}

QPageSize ReceiptJob::rollPageSize()
{
    return QPageSize(QSizeF(80.0, 297.0), QPageSize::Millimeter, QStringLiteral("80mm roll"), QPageSize::ExactMatch);
}

void ReceiptJob::begin()
{
    if (m_screen && m_hooks.setBusy)
        m_hooks.setBusy(true);
    if (m_kind == Kind::Print80mm && !globalPrinters().is80mmPrinter)
        return fail(QStringLiteral("the A4 invoice is not available"));

    auto lines = ReceiptPrintRules::loadLastPrint();
    if (!lines)
        return fail(lines.error());
    m_lines = *lines;
    QTimer::singleShot(ReceiptPrintRules::buildDelayMs, this, [this] { build(); });
}

void ReceiptJob::build()
{
    const PdfBuilder &builder = g_builder ? g_builder : PdfBuilder(defaultBuilder);
    auto pdf = builder(m_lines, m_kind);
    if (!pdf)
        return fail(pdf.error());
    if (pdf->isEmpty())
        return fail(QStringLiteral("the receipt document is empty"));
    m_pdf = *pdf;

    if (m_kind == Kind::Share80mm) {
        const QString fileName = ReceiptPrintRules::shareFileName(m_lines.first());
        if (fileName.isEmpty())
            return fail(QStringLiteral("no file name"));
        SavePdfDialog::save(m_screen, fileName, m_pdf, this, [this](const Status &saved) {
            if (saved)
                end(true);
            else
                fail(saved.error());
        });
        return;
    }

    m_jobName = ReceiptPrintRules::jobName(m_lines.first().invoiceNo);
    auto printer = ReceiptPrintRules::receiptPrinter(globalPrinters());
    if (!printer) {
        DebugLog::write(QStringLiteral("pdf export error: ") + printer.error());
        // Without a receipt printer the kitchen still gets its tickets.
        showScreenToast(m_screen, failedText(m_kind));
        return kitchenThenEnd();
    }
    if (!printer->isAvailable) {
        showScreenToast(m_screen, ReceiptPrintRules::printerNotConnectedText());
        return kitchenThenEnd();
    }
    m_printerName = printer->name;
    m_copies = ReceiptPrintRules::copiesToPrint(appData().receiptPrintCopies);
    printCopy(0);
}

void ReceiptJob::printCopy(int copy)
{
    const Status printed = PrintingService::instance().printPdf(m_printerName, m_pdf, m_jobName, rollPageSize());
    if (!printed)
        return fail(printed.error());
    // A coarse timer may fire 5 % early; the gap is a promise to the printer.
    QTimer::singleShot(ReceiptPrintRules::copyGapMs, Qt::PreciseTimer, this, [this, copy] {
        if (copy + 1 < m_copies)
            printCopy(copy + 1);
        else
            kitchenThenEnd();
    });
}

void ReceiptJob::kitchenThenEnd()
{
    const AppData &data = appData();
    const bool tickets = !m_reprint && KitchenTicketRules::ticketsSetUp(data.kotPrintCopies, globalPrinters().kotPrinterName);
    if (!tickets || !g_kitchen)
        return end(true);
    QPointer<ReceiptJob> self(this);
    g_kitchen(m_screen, [self] {
        if (self)
            self->end(true);
    });
}

void ReceiptJob::fail(const QString &message) { failWith(message, failedText(m_kind)); }

// ---- dialogs --------------------------------------------------------------

namespace {

QPushButton *iconButton(const QString &name, AppIcon icon, const QColor &background, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, GlobalColors::white, 26));
    button->setIconSize(QSize(26, 26));
    button->setFixedSize(110, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: 6px; }")
                              .arg(GlobalColors::css(background)));
    return button;
}

} // namespace

PrintReceiptDialog::PrintReceiptDialog(QWidget *parent, Purpose purpose) : QDialog(parent)
{
    const bool kitchen = purpose == Purpose::KitchenTickets;
    setObjectName(kitchen ? QStringLiteral("printKotDialog") : QStringLiteral("printReceiptDialog"));
    setModal(true);
    setWindowTitle(kitchen ? tr("PRINT THE LAST KOT AGAIN?")
                           : tr("PRINT RECEIPT"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background-color: %2; }")
                      .arg(objectName(), GlobalColors::css(GlobalColors::lightGreen)));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("      ") + windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16pt; color: %1;")
                             .arg(GlobalColors::css(GlobalColors::primary)));
    column->addWidget(title);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    auto *close = iconButton(QStringLiteral("closeButton"), AppIcon::Close, GlobalColors::greyGreen, this);
    auto *print = iconButton(QStringLiteral("printButton"), kitchen ? AppIcon::Menu : AppIcon::Printer,
                             GlobalColors::red, this);
    row->addWidget(close);
    row->addWidget(print);
    row->addStretch();
    column->addLayout(row);
    if (!kitchen) {
        auto *a4 = new QPushButton(tr("Select A4 Printer ..."),
                                   this);
        a4->setObjectName(QStringLiteral("selectA4PrinterButton"));
        a4->setFixedWidth(230);
        a4->setCursor(Qt::PointingHandCursor);
        a4->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; font-size: 16pt;"
                                         " border: none; border-radius: 6px; padding: 6px; }")
                              .arg(GlobalColors::css(GlobalColors::accent), GlobalColors::css(GlobalColors::greyGreen)));
        column->addSpacing(10);
        column->addWidget(a4, 0, Qt::AlignHCenter);
        connect(a4, &QPushButton::clicked, this, [this] {
            accept();
            Q_EMIT selectA4PrinterChosen();
        });
    }
    setFixedWidth(275 + 2 * column->contentsMargins().left());

    connect(close, &QPushButton::clicked, this, &PrintReceiptDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT printChosen();
    });
}

void PrintReceiptDialog::reject()
{
    QDialog::reject();
    Q_EMIT closeChosen();
}

SharePaperDialog::SharePaperDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("paperSizeDialog"));
    setModal(true);
    const QString sea = GlobalColors::css(GlobalColors::seaGreen);
    setWindowTitle(tr("SELECT PAPER SIZE"));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16pt; color: %1;").arg(sea));
    column->addWidget(title);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1; background-color: %1;").arg(sea));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    // Round boxes: the indicator drawn as a circle, filled when ticked.
    const QString boxStyle =
        QStringLiteral("QCheckBox { font-size: 14pt; color: %1; }"
                       "QCheckBox::indicator { width: 14px; height: 14px; border-radius: 8px; border: 2px solid %1; }"
                       "QCheckBox::indicator:checked { background-color: %1; }")
            .arg(sea);
    auto *row = new QHBoxLayout;
    m_a4 = new QCheckBox(tr("A4 Paper"), this);
    m_a4->setObjectName(QStringLiteral("a4PaperBox"));
    m_roll = new QCheckBox(tr("80MM Roll"), this);
    m_roll->setObjectName(QStringLiteral("rollPaperBox"));
    for (QCheckBox *box : {m_a4, m_roll}) {
        box->setStyleSheet(boxStyle);
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) { ticked(box, on); });
    }
    row->addWidget(m_a4);
    row->addSpacing(20);
    row->addWidget(m_roll);
    row->addStretch();
    column->addLayout(row);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(tr("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_done = new QPushButton(tr("DONE"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; color: white; background-color: %1;"
                                         " border-radius: 4px; padding: 6px 14px; }"
                                         "QPushButton:disabled { background-color: %2; }")
                              .arg(GlobalColors::css(GlobalColors::red), GlobalColors::css(GlobalColors::lightGrey)));
    m_done->setEnabled(false);
    actions->addWidget(cancel);
    actions->addWidget(m_done);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] {
        const Paper paper = m_roll->isChecked() ? Paper::Roll80mm : Paper::A4;
        accept();
        Q_EMIT paperChosen(paper);
    });
}

void SharePaperDialog::ticked(QCheckBox *box, bool on)
{
    QCheckBox *other = box == m_a4 ? m_roll : m_a4;
    other->setChecked(false);
    box->setChecked(on);
    m_done->setEnabled(on);
}

// ---- ReceiptActions -------------------------------------------------------

ReceiptActions::ReceiptActions(QWidget *screen, std::function<bool()> isBusy, std::function<void(bool)> setBusy)
    : QObject(screen), m_screen(screen), m_isBusy(std::move(isBusy)), m_setBusy(std::move(setBusy))
{
    setObjectName(QStringLiteral("receiptActions"));
    auto makeButton = [screen](const QString &name, AppIcon icon) {
        auto *button = new QToolButton(screen);
        button->setObjectName(name);
        button->setIcon(appIcon(icon, GlobalColors::white, 26));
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
        if (m_isBusy && m_isBusy())
            return;
        shareInvoiceDialog();
    });
    connect(m_reprint, &QToolButton::clicked, this, [this] {
        if (m_reprinting)
            return;
        setReprinting(true);
        rePrintReceiptDialog();
    });
    // No flag of its own here: the dialog's print sets it.
    connect(m_kot, &QToolButton::clicked, this, [this] {
        if (m_reprintingKot)
            return;
        rePrintKotDialog();
    });
    refresh();
}

ReceiptActions *ReceiptActions::of(QWidget *screen)
{
    return screen ? screen->findChild<ReceiptActions *>(QStringLiteral("receiptActions"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

ReceiptScreenHooks ReceiptActions::hooks()
{
    QPointer<ReceiptActions> self(this);
    ReceiptScreenHooks h;
    h.setBusy = [self](bool busy) {
        if (self && self->m_setBusy)
            self->m_setBusy(busy);
    };
    h.jobEnded = [self] {
        if (!self)
            return;
        if (self->m_setBusy)
            self->m_setBusy(false);
        self->setReprinting(false);
    };
    return h;
}

void ReceiptActions::afterSaleStored()
{
    refresh();
    if (appData().autoPrint)
        doReceiptPrint(false);
    else
        printReceiptDialog();
}

void ReceiptActions::doReceiptPrint(bool reprint)
{
    if (ReceiptJob *job = ReceiptJob::doReceiptPrint(m_screen, hooks(), reprint))
        connect(job, &ReceiptJob::ended, this, &ReceiptActions::jobEnded);
}

void ReceiptActions::printReceiptDialog()
{
    auto *dialog = new PrintReceiptDialog(m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &PrintReceiptDialog::printChosen, this, [this] { doReceiptPrint(false); });
    connect(dialog, &PrintReceiptDialog::selectA4PrinterChosen, this,
            [this] { printerListDialog(m_screen, hooks()); });
    connect(dialog, &PrintReceiptDialog::closeChosen, this, [this] {
        // The screen settles after the dialog has gone.
        QTimer::singleShot(500, this, [this] { setReprinting(false); });
    });
    dialog->open();
}

void ReceiptActions::rePrintReceiptDialog()
{
    auto *dialog = new PrintReceiptDialog(m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // The reprint flag stays set until the job ends.
    connect(dialog, &PrintReceiptDialog::printChosen, this, [this] { doReceiptPrint(true); });
    connect(dialog, &PrintReceiptDialog::selectA4PrinterChosen, this, [this] {
        printerListDialog(m_screen, hooks());
        setReprinting(false);
    });
    connect(dialog, &PrintReceiptDialog::closeChosen, this, [this] { setReprinting(false); });
    dialog->open();
}

void ReceiptActions::shareInvoiceDialog()
{
    auto *dialog = new SharePaperDialog(m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SharePaperDialog::paperChosen, this, [this](SharePaperDialog::Paper paper) {
        if (paper == SharePaperDialog::Paper::Roll80mm) {
            if (ReceiptJob *job = ReceiptJob::share80mm(m_screen, hooks()))
                connect(job, &ReceiptJob::ended, this, &ReceiptActions::jobEnded);
        } else if (g_a4) {
            g_a4(m_screen, true, hooks());
        } else {
            DebugLog::write(QStringLiteral("pdf export error: the A4 invoice is not available"));
            ReceiptJob::showScreenToast(m_screen, failedText(ReceiptJob::Kind::Share80mm));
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
        setReprintingKot(true);
        const bool setUp = KitchenTicketRules::ticketsSetUp(appData().kotPrintCopies, globalPrinters().kotPrinterName);
        if (!setUp || !g_kitchen) {
            // Nothing to print after all: the button comes back.
            setReprintingKot(false);
            return;
        }
        // The tickets only: the job sets and clears the flags itself.
        g_kitchen(m_screen, [] {});
    });
    dialog->open();
}

void ReceiptActions::setScreenBusy(bool busy)
{
    if (m_setBusy)
        m_setBusy(busy);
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
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            auto *box = qobject_cast<QBoxLayout *>(layout);
            if (box)
                *at = i;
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
    if (!bar || bar == m_screen.data())
        return;
    int at = -1;
    if (QBoxLayout *box = boxHolding(bar->layout(), m_reprint, &at))
        box->insertWidget(at + 1, m_kot);
}

void ReceiptActions::refresh()
{
    const bool available = appData().lastPrintAvailable;
    m_share->setVisible(available);
    m_reprint->setVisible(available);
    m_share->setEnabled(!(m_isBusy && m_isBusy()));
    m_reprint->setEnabled(!m_reprinting);
    m_reprint->setIcon(appIcon(AppIcon::Printer, m_reprinting ? QColor(Qt::yellow) : GlobalColors::lightGreen, 26));
    const bool noPrinters = globalPrinters().printerList.isEmpty();
    const QString reconnect =
        tr("Reconnect the printer");
    m_reprint->setToolTip(noPrinters ? reconnect
                                     : tr("Print last invoice"));

    placeKotButton();
    m_kot->setVisible(available && KitchenTicketRules::ticketsSetUp(appData().kotPrintCopies,
                                                                    globalPrinters().kotPrinterName));
    m_kot->setEnabled(!m_reprintingKot);
    m_kot->setIcon(appIcon(AppIcon::Menu, m_reprintingKot ? QColor(Qt::yellow) : GlobalColors::lightGreen, 26));
    m_kot->setToolTip(noPrinters ? reconnect
                                 : tr("Print last KOT"));
}
