/*
 * Prints or shares the last sale as an A4 invoice, and offers a list of printers to print it on.
 * print, printOn and share create a job. begin loads the sale's lines, and build makes the PDF
 * after a delay. The job then either prints it in sendToPrinter or hands it to the save dialog,
 * and each step stops in fail on error. A4PrinterListDialog emits the chosen position, which
 * printerListDialog turns into a printOn job.
 */
#include "ui/printing/a4_invoice_printer.h"

#include "ui/theme/global_colors.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "documents/printing/printing_service.h"
#include "core/printing/receipt_print_rules.h"
#include "core/utilities/app_paths.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/save_pdf_dialog.h"

#include "documents/invoice/a4_invoice.h"
#include "documents/receipt/receipt_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {


QString failedText(A4InvoiceJob::Mode mode)
{
    // The toast text depends only on the mode; the detailed reason travels separately in the
    // message given to fail.
    return mode == A4InvoiceJob::Mode::Share
               ? QCoreApplication::translate("A4InvoiceJob", "COULD NOT SHARE THE INVOICE")
               : QCoreApplication::translate("A4InvoiceJob", "COULD NOT PRINT THE INVOICE");
}

// The printer of a job: the receipt printer by name, or a listed one by position.
Result<PrinterInfo> printerAt(int index)
{
    // Positions are read from the printer list as it is when the job runs. Example: with three
    // printers, index 3 fails with "printer 3 is not in the list of 3 printers".
    const QList<PrinterInfo> &list = globalPrinters().printerList;
    if (index < 0 || index >= list.size())
        return Result<PrinterInfo>::failure(
            QStringLiteral("printer %1 is not in the list of %2 printers").arg(index).arg(list.size()));
    return list[index];
}

} // namespace

// ---- the job --------------------------------------------------------------

void installA4InvoicePrinting()
{
    // Registers the A4 route with ReceiptJob: a share request starts a share job, and anything
    // else starts a print job on the receipt printer.
    ReceiptJob::setA4Invoice([](QWidget *screen, bool share, ReceiptScreenHooks hooks) {
        if (share)
            A4InvoiceJob::share(screen, std::move(hooks));
        else
            A4InvoiceJob::print(screen, std::move(hooks));
    });
}


A4InvoiceJob::A4InvoiceJob(QWidget *screen, ReceiptScreenHooks hooks, Mode mode, Target target, int index)
    : ScreenDocumentJob(screen, std::move(hooks)), m_mode(mode), m_target(target), m_index(index)
{
}

A4InvoiceJob *A4InvoiceJob::print(QWidget *screen, ReceiptScreenHooks hooks)
{
    // The index -1 is never read, because the receipt-printer target does not use it.
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Print, Target::ReceiptPrinter, -1);
    // Starts after the caller has returned, as the dialogs close first.
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

A4InvoiceJob *A4InvoiceJob::printOn(QWidget *screen, ReceiptScreenHooks hooks, int index)
{
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Print, Target::ListedPrinter, index);
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

A4InvoiceJob *A4InvoiceJob::share(QWidget *screen, ReceiptScreenHooks hooks)
{
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Share, Target::ReceiptPrinter, -1);
    // Unlike the print jobs, share begins at once, inside the caller.
    job->begin();
    return job;
}

void A4InvoiceJob::begin()
{
    // The busy hook is called only when m_screen is non-null and a setBusy hook was given.
    if (m_screen && m_hooks.setBusy)
        m_hooks.setBusy(true);
    // A read error and an empty sale both stop the job, so build and sendToPrinter can always use
    // the first line.
    auto lines = ReceiptPrintRules::loadLastPrint();
    if (!lines)
        return fail(lines.error());
    if (lines->isEmpty())
        return fail(QStringLiteral("the sale has no lines"));
    m_lines = *lines;
    // This job is the timer's context object, so the delayed build is dropped if the job is
    // deleted first.
    QTimer::singleShot(ReceiptPrintRules::buildDelayMs, this, [this] { build(); });
}

void A4InvoiceJob::build()
{
    auto pdf = buildA4InvoicePdf(m_lines, ReceiptContext::fromAppData());
    if (!pdf)
        return fail(pdf.error());
    m_pdf = *pdf;

    if (m_mode == Mode::Print)
        return sendToPrinter();

    // The share file name comes from the first line alone; an empty name stops the job before any
    // dialog opens.
    const QString fileName = ReceiptPrintRules::shareFileName(m_lines.first());
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name"));
    // The job finishes in this callback: end(true) when the file was stored, fail with the
    // dialog's error otherwise.
    SavePdfDialog::save(m_screen, fileName, m_pdf, this, [this](const Status &saved) {
        if (saved)
            end(true);
        else
            fail(saved.error());
    });
}

void A4InvoiceJob::sendToPrinter()
{
    // Jobs from print use the receipt printer chosen by ReceiptPrintRules; jobs from printOn use
    // the list position.
    const Result<PrinterInfo> printer = m_target == Target::ReceiptPrinter
                                            ? ReceiptPrintRules::receiptPrinter(globalPrinters())
                                            : printerAt(m_index);
    if (!printer)
        return fail(printer.error());
    // A known but unavailable printer is not treated as an error. The job shows the not-connected
    // toast and ends through end(true), so the failure text is not shown.
    if (!printer->isAvailable) {
        ReceiptJob::showScreenToast(m_screen, ReceiptPrintRules::printerNotConnectedText());
        return end(true);
    }
    const QString jobName = a4InvoiceJobName(m_lines.first().invoiceNo);
    if (jobName.isEmpty())
        return fail(QStringLiteral("no job name"));
    // The PDF is sent by printer name with an A4 page size, and any error from the printing
    // service fails the job.
    const Status printed = PrintingService::instance().printPdf(printer->name, m_pdf, jobName, QPageSize(QPageSize::A4));
    if (!printed)
        return fail(printed.error());
    end(true);
}

void A4InvoiceJob::fail(const QString &message) { failWith(message, failedText(m_mode)); }

// ---- the printer choice ---------------------------------------------------

namespace {

// The round badge of a printer: primary when available, accent when not; the
// icon amber for the system's default printer.
QPixmap printerBadge(const PrinterInfo &printer)
{
    // The badge is 50 by 50 to match the label's fixed size; the 30-pixel icon at offset 10 sits
    // centred, since (50 - 30) / 2 = 10.
    QPixmap badge(50, 50);
    // Filled transparent first because a new QPixmap's content is undefined; only the circle
    // should show.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(printer.isAvailable ? GlobalColors::primary : GlobalColors::accent);
    painter.drawEllipse(QRectF(0, 0, 50, 50));
    painter.drawPixmap(10, 10, appPixmap(AppIcon::Printer, printer.isDefault ? GlobalColors::amberAccent : GlobalColors::white, 30));
    painter.end();
    return badge;
}

QWidget *printerEntry(const PrinterInfo &printer, int position, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(20, 5, 20, 5);
    row->setSpacing(12);
    auto *badge = new QLabel(entry);
    badge->setObjectName(QStringLiteral("printerBadge"));
    badge->setPixmap(printerBadge(printer));
    badge->setFixedSize(50, 50);
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Positions are shown from 1, so the first printer reads "1 - " followed by its upper-cased
    // name.
    auto *title = new QLabel(QString::number(position + 1) + QStringLiteral(" - ") + printer.name.toUpper(), entry);
    title->setObjectName(QStringLiteral("printerTitle"));
    title->setStyleSheet(QStringLiteral("color: black; font-size: 16pt; font-weight: 500;"));
    title->setWordWrap(false);
    title->setTextFormat(Qt::PlainText);
    // One line at most: the name is elided, never wrapped.
    title->setMinimumWidth(1);
    // An ignored horizontal policy with a minimum width of 1 lets the row narrow the title below
    // its text width instead of widening the list.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    // Without a location the address stands alone.
    QString subtitle = printer.url;
    if (!printer.location.isEmpty())
        subtitle += QLatin1Char('\n') + printer.location;
    auto *sub = new QLabel(subtitle, entry);
    sub->setObjectName(QStringLiteral("printerSubtitle"));
    sub->setTextFormat(Qt::PlainText);
    sub->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(GlobalColors::css(GlobalColors::seaGreen)));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    return entry;
}

} // namespace

A4PrinterListDialog::A4PrinterListDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("a4PrinterListDialog"));
    // A popup closes at a click outside it; still modal while it stands.
    setWindowFlags(windowFlags() | Qt::Popup);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#a4PrinterListDialog { background-color: %1; }")
                      .arg(GlobalColors::css(GlobalColors::lightGreen)));
    setWindowTitle(tr("PRINT RECEIPT"));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("      ") + windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16pt; color: %1;")
                             .arg(GlobalColors::css(GlobalColors::primary)));
    column->addWidget(title);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("printerList"));
    // 350 matches the width given to each item's size hint below.
    m_list->setFixedWidth(350);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"
                                         "QListWidget::item { border-bottom: 1px solid %1; }")
                              .arg(GlobalColors::css(GlobalColors::seaGreen)));
    // The list is copied once, so an open dialog keeps the printers it showed, while printOn later
    // looks its index up in the list as it is then.
    const QList<PrinterInfo> printers = globalPrinters().printerList;
    for (int i = 0; i < printers.size(); ++i) {
        auto *item = new QListWidgetItem(m_list);
        QWidget *entry = printerEntry(printers[i], i, m_list);
        item->setSizeHint(QSize(350, entry->sizeHint().height()));
        m_list->setItemWidget(item, entry);
    }
    // As tall as its entries, up to 350; it scrolls beyond that.
    int entriesHeight = 2 * m_list->frameWidth();
    for (int i = 0; i < m_list->count(); ++i)
        entriesHeight += m_list->item(i)->sizeHint().height();
    // Example: three entries of 60 plus a frame of 1 give 2 + 180 = 182. With no printers the list
    // stays 40 high, and nine such entries are held at 350.
    m_list->setFixedHeight(std::min(350, std::max(entriesHeight, 40)));
    column->addWidget(m_list);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 5, 10);
    actions->addStretch();
    auto *cancel = new QPushButton(tr("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(QStringLiteral("font-weight: 700;"));
    actions->addWidget(cancel);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The row is read before accept() hides the dialog, and the signal follows, so the print
        // job is queued after the dialog is gone from view.
        const int index = m_list->row(item);
        accept();
        Q_EMIT printerChosen(index);
    });
}

A4PrinterListDialog *printerListDialog(QWidget *screen, ReceiptScreenHooks hooks)
{
    auto *dialog = new A4PrinterListDialog(screen);
    // The dialog is deleted once it closes, so the returned pointer lasts only until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The screen is held weakly: if it is gone when a printer is chosen, the job receives a null
    // screen.
    QPointer<QWidget> target(screen);
    QObject::connect(dialog, &A4PrinterListDialog::printerChosen, dialog, [target, hooks](int index) {
        A4InvoiceJob::printOn(target, hooks, index);
    });
    // open() shows the dialog window-modally and returns at once; the job starts from the signal,
    // not from here.
    dialog->open();
    return dialog;
}
