#include "documents/printing/receipt_job.h"

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "core/printing/receipt_print_rules.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/a4_invoice_job.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/print_jobs_under_way.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/printer_listing.h"
#include "documents/printing/printing_service.h"
#include "documents/receipt/receipt_document.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

// Every thread keeps its own cache of fonts and glyphs: receipts built on
// whichever pool thread is free would keep one on each, megabytes apiece.
QThreadPool *receiptBuilder()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(qApp);
        pool->setMaxThreadCount(1);
    }
    return pool;
}

ReceiptContext contextOf(ReceiptJob::Kind kind)
{
    ReceiptContext context = ReceiptContext::fromAppData();
    if (kind == ReceiptJob::Kind::Share80mm)
        context.page = ReceiptPageSettings::forShare();
    return context;
}

} // namespace

QString ReceiptJob::failedText(Kind kind)
{
    return kind == Kind::Share80mm ? QCoreApplication::translate("ReceiptJob", "COULD NOT SHARE THE RECEIPT")
                                   : QCoreApplication::translate("ReceiptJob", "COULD NOT PRINT THE RECEIPT");
}

QString ReceiptJob::unansweredText(bool mayStillPrint, bool withTicket, bool copyPrinted)
{
    // An earlier copy came out: the receipt itself was printed.
    if (copyPrinted && !mayStillPrint) {
        return withTicket ? QCoreApplication::translate("ReceiptJob",
                                                        "THE PRINT SERVICE DID NOT ANSWER: NOT EVERY COPY OF THE "
                                                        "RECEIPT WAS PRINTED, THE KITCHEN ORDER TICKET WAS NOT PRINTED")
                          : QCoreApplication::translate(
                                "ReceiptJob", "THE PRINT SERVICE DID NOT ANSWER: NOT EVERY COPY OF THE RECEIPT WAS PRINTED");
    }
    if (withTicket) {
        return mayStillPrint
                   ? QCoreApplication::translate("ReceiptJob",
                                                 "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT MAY STILL "
                                                 "PRINT, THE KITCHEN ORDER TICKET WAS NOT PRINTED")
                   : QCoreApplication::translate("ReceiptJob", "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT "
                                                               "AND THE KITCHEN ORDER TICKET WERE NOT PRINTED");
    }
    return mayStillPrint ? QCoreApplication::translate("ReceiptJob",
                                                       "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT MAY STILL PRINT")
                         : QCoreApplication::translate("ReceiptJob",
                                                       "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT WAS NOT PRINTED");
}

ReceiptJob::ReceiptJob(QObject *screen, ReceiptScreenHooks hooks, Kind kind, bool reprint)
    : ScreenDocumentJob(screen, std::move(hooks)), m_kind(kind), m_reprint(reprint)
{
    // Its copies and the kitchen tickets after them go out even when the application is closed meanwhile.
    if (kind == Kind::Print80mm)
        PrintJobsUnderWay::hold(this);
}

ReceiptJob *ReceiptJob::doReceiptPrint(QObject *screen, ReceiptScreenHooks hooks, bool reprint)
{
    // With no receipt printer chosen yet the job goes the receipt's way, which
    // says so in a toast and still prints the kitchen tickets.
    if (!globalPrinters().is80mmPrinter && ReceiptPrintRules::receiptPrinterChosen(globalPrinters())) {
        a4Invoice(screen, false, std::move(hooks));
        return nullptr;
    }
    auto *job = new ReceiptJob(screen, std::move(hooks), Kind::Print80mm, reprint);
    // Starts after the caller has returned, as the dialogs close first.
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

ReceiptJob *ReceiptJob::share80mm(QObject *screen, ReceiptScreenHooks hooks)
{
    auto *job = new ReceiptJob(screen, std::move(hooks), Kind::Share80mm, false);
    job->begin();
    return job;
}

void ReceiptJob::a4Invoice(QObject *screen, bool share, ReceiptScreenHooks hooks)
{
    if (const A4Invoice &seam = PrintSeams::current().a4Invoice)
        seam(screen, share, std::move(hooks));
    else if (share)
        A4InvoiceJob::share(screen, std::move(hooks));
    else
        A4InvoiceJob::print(screen, std::move(hooks));
}

void ReceiptJob::kitchenTickets(QObject *screen, KitchenScreenHooks hooks, std::function<void()> done, bool unanswered)
{
    if (const KitchenTickets &seam = PrintSeams::current().kitchenTickets)
        return seam(screen, std::move(done));
    KitchenTicketJob *job = KitchenTicketJob::start(screen, std::move(hooks), unanswered);
    QObject::connect(job, &KitchenTicketJob::ended, job, [done = std::move(done)](bool) {
        if (done)
            done();
    });
}

QPageSize ReceiptJob::rollPageSize()
{
    return QPageSize(QSizeF(80.0, 297.0), QPageSize::Millimeter, QStringLiteral("80mm roll"), QPageSize::ExactMatch);
}

void ReceiptJob::begin()
{
    if (m_screen && m_hooks.setBusy)
        m_hooks.setBusy(true);
    // An A4 receipt printer chosen after the job was handed out: no roll to print on.
    if (m_kind == Kind::Print80mm && !globalPrinters().is80mmPrinter
        && ReceiptPrintRules::receiptPrinterChosen(globalPrinters()))
        return fail(QStringLiteral("the receipt printer is not an 80 mm printer"));

    auto lines = ReceiptPrintRules::loadLastPrint();
    if (!lines)
        return fail(lines.error());
    m_lines = *lines;
    QTimer::singleShot(ReceiptPrintRules::buildDelayMs, this, [this] { build(); });
}

void ReceiptJob::build()
{
    if (const PdfBuilder &seam = PrintSeams::current().receiptPdf)
        return built(seam(m_lines, m_kind));
    // Laid out and written on a thread of its own, from a copy of the lines
    // and the business's details: the counter goes on while the fonts are
    // embedded. The outcome comes back to this thread; the job ends only
    // after it.
    const QPointer<ReceiptJob> self(this);
    receiptBuilder()->start([self, lines = m_lines, context = contextOf(m_kind)] {
        Result<QByteArray> pdf = buildReceiptPdf(lines, context);
        QMetaObject::invokeMethod(
            qApp,
            [self, pdf = std::move(pdf)]() mutable {
                if (self)
                    self->built(std::move(pdf));
            },
            Qt::QueuedConnection);
    });
}

void ReceiptJob::built(Result<QByteArray> pdf)
{
    // A receipt that cannot be printed, whatever the reason, still lets the
    // kitchen have the order.
    const auto failed = [this](const QString &message) {
        return m_kind == Kind::Print80mm ? receiptFailed(message) : fail(message);
    };
    if (!pdf)
        return failed(pdf.error());
    if (pdf->isEmpty())
        return failed(QStringLiteral("the receipt document is empty"));
    m_pdf = std::move(pdf).value();

    if (m_kind == Kind::Share80mm) {
        shareThenEnd(ReceiptPrintRules::shareFileName(m_lines.first()), m_pdf, failedText(m_kind));
        return;
    }

    m_jobName = ReceiptPrintRules::jobName(m_lines.first().invoiceNo);
    PrinterListing::whenListed(this, globalPrinters().printerList,
                               [this](const Status &listed) { sendToPrinter(listed); });
}

void ReceiptJob::sendToPrinter(const Status &listed)
{
    // A listing the service left unanswered: a copy on the list it had would
    // meet the same silence.
    if (!listed && PrintingService::isUnanswered(listed.error()))
        return receiptFailed(listed.error());
    auto printer = ReceiptPrintRules::receiptPrinter(globalPrinters());
    if (!printer) {
        DebugLog::write(QStringLiteral("pdf export error: ") + printer.error());
        // Without a receipt printer the kitchen still gets its tickets. The
        // toast says what happened: the chosen printer is not there, or none
        // was chosen.
        if (!listed)
            DebugLog::write(QStringLiteral("pdf export error: ") + listed.error());
        const bool chosen = ReceiptPrintRules::receiptPrinterChosen(globalPrinters());
        showProblem(chosen ? failedText(m_kind) : ReceiptPrintRules::noPrinterChosenText());
        return kitchenThenEnd();
    }
    if (!printer->isAvailable) {
        showProblem(ReceiptPrintRules::printerNotConnectedText());
        return kitchenThenEnd();
    }
    m_printerName = printer->name;
    m_copies = ReceiptPrintRules::copiesToPrint(appData().business.receiptPrintCopies);
    printCopy(0);
}

void ReceiptJob::printCopy(int copy)
{
    PrintingService::instance().printPdfAsync(
        m_printerName, m_pdf, m_jobName, rollPageSize(), this, [this, copy](const Status &printed) {
            if (!printed)
                return receiptFailed(printed.error());
            ++m_copiesPrinted;
            // A coarse timer may fire 5 % early; the gap is a promise to the printer.
            QTimer::singleShot(ReceiptPrintRules::copyGapMs, Qt::PreciseTimer, this, [this, copy] {
                if (copy + 1 < m_copies)
                    printCopy(copy + 1);
                else
                    kitchenThenEnd();
            });
        });
}

void ReceiptJob::receiptFailed(const QString &message)
{
    // The receipt cannot be built, its printer is gone or the service does not
    // answer: the copies after it would fare no better, but the kitchen still
    // gets the order.
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    m_unanswered = PrintingService::isUnanswered(message);
    // One silence, one toast: the tickets do not ask again, and are named here.
    showProblem(m_unanswered ? unansweredText(PrintingService::mayStillPrint(message), ticketsDue(), m_copiesPrinted > 0)
                             : failedText(m_kind));
    m_receiptFailed = true;
    kitchenThenEnd();
}

bool ReceiptJob::ticketsDue() const
{
    return !m_reprint
           && KitchenTicketRules::ticketsSetUp(appData().business.kotPrintCopies, globalPrinters().kotPrinterName);
}

void ReceiptJob::kitchenThenEnd()
{
    if (!ticketsDue())
        return end(!m_receiptFailed);
    QPointer<ReceiptJob> self(this);
    kitchenTickets(
        m_screen, m_hooks.kitchen,
        [self] {
            if (self)
                self->end(!self->m_receiptFailed);
        },
        m_unanswered);
}

void ReceiptJob::fail(const QString &message)
{
    failWith(message, failedText(m_kind));
}
