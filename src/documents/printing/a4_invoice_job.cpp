/*
 * Takes one A4 invoice of the last sale through a chain of steps on the event loop. A factory
 * makes the job, begin() loads the sale's lines, and a timer runs build(), which makes the PDF and
 * either shares it or passes it through sendToPrinter() and sendToFoundPrinter() to the print
 * service. m_lines and m_pdf carry the work between steps, and each path ends in fail(),
 * failWith(), end() or shareThenEnd().
 */
#include "documents/printing/a4_invoice_job.h"

#include "core/global/global_printer.h"
#include "core/printing/receipt_print_rules.h"
#include "documents/invoice/a4_invoice.h"
#include "documents/printing/print_jobs_under_way.h"
#include "documents/printing/printer_listing.h"
#include "documents/printing/printing_service.h"
#include "documents/receipt/receipt_document.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QTimer>

namespace {

// Share mode gets the sharing text; every other mode gets the printing one.
QString failedText(A4InvoiceJob::Mode mode)
{
    return mode == A4InvoiceJob::Mode::Share
               ? QCoreApplication::translate("A4InvoiceJob", "COULD NOT SHARE THE INVOICE")
               : QCoreApplication::translate("A4InvoiceJob", "COULD NOT PRINT THE INVOICE");
}

// mayStillPrint() decides from the error whether the cashier should still expect paper.
QString a4UnansweredText(const QString &error)
{
    return PrintingService::mayStillPrint(error)
               ? QCoreApplication::translate("A4InvoiceJob",
                                             "THE PRINT SERVICE DID NOT ANSWER: THE INVOICE MAY STILL PRINT")
               : QCoreApplication::translate("A4InvoiceJob",
                                             "THE PRINT SERVICE DID NOT ANSWER: THE INVOICE WAS NOT PRINTED");
}

} // namespace

A4InvoiceJob::A4InvoiceJob(QObject *screen, ReceiptScreenHooks hooks, Mode mode, Target target, int index)
    : ScreenDocumentJob(screen, std::move(hooks)), m_mode(mode), m_target(target), m_index(index)
{
    if (mode == Mode::Print)
        PrintJobsUnderWay::hold(this);
}

A4InvoiceJob *A4InvoiceJob::print(QObject *screen, ReceiptScreenHooks hooks)
{
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Print, Target::ReceiptPrinter, -1);
    // Starts after the caller has returned, as the dialogs close first.
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

A4InvoiceJob *A4InvoiceJob::printOn(QObject *screen, ReceiptScreenHooks hooks, int index)
{
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Print, Target::ListedPrinter, index);
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

A4InvoiceJob *A4InvoiceJob::share(QObject *screen, ReceiptScreenHooks hooks)
{
    auto *job = new A4InvoiceJob(screen, std::move(hooks), Mode::Share, Target::ReceiptPrinter, -1);
    // Unlike the print factories, it begins at once, so the busy flag is set and the lines are
    // read before share() returns.
    job->begin();
    return job;
}

void A4InvoiceJob::begin()
{
    if (m_screen && m_hooks.setBusy)
        m_hooks.setBusy(true);
    auto lines = ReceiptPrintRules::loadLastPrint();
    if (!lines)
        return fail(lines.error());
    // An empty sale fails on its own, since build() and the job name both read the first line.
    if (lines->isEmpty())
        return fail(QStringLiteral("the sale has no lines"));
    m_lines = *lines;
    // The job is the timer's context, so a job deleted meanwhile never builds.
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

    shareThenEnd(ReceiptPrintRules::shareFileName(m_lines.first()), m_pdf, failedText(m_mode));
}

void A4InvoiceJob::sendToPrinter()
{
    // A shop that has not chosen a printer yet is told where to choose one.
    if (m_target == Target::ReceiptPrinter && !ReceiptPrintRules::receiptPrinterChosen(globalPrinters()))
        return failWith(QStringLiteral("no receipt printer chosen"), ReceiptPrintRules::noPrinterChosenText());
    // A listed printer is used at once by its index; only the receipt printer waits for a listing
    // first.
    if (m_target != Target::ReceiptPrinter)
        return sendToFoundPrinter();
    PrinterListing::whenListed(this, globalPrinters().printerList, [this](const Status &listed) {
        if (!listed)
            return fail(listed.error());
        sendToFoundPrinter();
    });
}

void A4InvoiceJob::sendToFoundPrinter()
{
    // Only print() passes index -1, and always with the receipt printer, so listedPrinter() only
    // gets indexes from printOn().
    const Result<PrinterInfo> printer = m_target == Target::ReceiptPrinter
                                            ? ReceiptPrintRules::receiptPrinter(globalPrinters())
                                            : listedPrinter(m_index);
    if (!printer)
        return fail(printer.error());
    if (!printer->isAvailable) {
        showProblem(ReceiptPrintRules::printerNotConnectedText());
        // An unavailable printer has its own toast, so the job ends here instead of going through
        // fail() and its generic text.
        return end(true);
    }
    const QString jobName = a4InvoiceJobName(m_lines.first().invoiceNo);
    // The name comes from the first line's invoice number; an empty one stops the job before
    // anything is sent.
    if (jobName.isEmpty())
        return fail(QStringLiteral("no job name"));
    PrintingService::instance().printPdfAsync(printer->name, m_pdf, jobName, QPageSize(QPageSize::A4), this,
                                              [this](const Status &printed) {
                                                  if (!printed)
                                                      return fail(printed.error());
                                                  end(true);
                                              });
}

void A4InvoiceJob::fail(const QString &message)
{
    // The raw message goes on as the detail, while the shown text depends on whether the print
    // service answered.
    failWith(message, PrintingService::isUnanswered(message) ? a4UnansweredText(message) : failedText(m_mode));
}
