/*
 * Runs one document job over a list of sales shown on a screen. It marks the screen busy, waits
 * SalesReport::buildDelayMs, builds the PDF, and then prints it on the receipt printer or a listed
 * printer, or hands it to the share flow. Short documents are built on the window's thread by
 * buildDocument. The two long sales reports are written to a file on a pool thread, with their
 * progress and outcome queued back, and are shared from that file. The file's path is kept until
 * destruction, which removes whatever file is left.
 */
#include "documents/printing/sales_list_job.h"

#include "core/global/global_printer.h"
#include "core/printing/receipt_print_rules.h"
#include "core/sales_records/sales_report.h"
#include "core/utilities/app_paths.h"
#include "documents/invoice/a4_invoice.h"
#include "documents/printing/printing_service.h"
#include "documents/printing/receipt_job.h"
#include "documents/receipt/receipt_document.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/report_context.h"
#include "documents/reports/sales_report_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace {

using Kind = SalesListJob::Kind;

// The A4 reports run to thousands of pages.
bool isLong(Kind kind)
{
    // Only these two kinds go to buildAway instead of buildDocument.
    return kind == Kind::SalesReport || kind == Kind::UserSalesReport;
}

// Kinds that end in the share flow rather than on a printer.
bool isShare(Kind kind)
{
    return kind == Kind::Share80mmInvoice || kind == Kind::ShareA4Invoice || kind == Kind::SalesReport
           || kind == Kind::UserSalesReport;
}

} // namespace

// printerIndex is read only for PrintA4InvoiceOn.
SalesListJob::SalesListJob(QObject *screen, ReceiptScreenHooks hooks, Kind kind, QList<SalesModel> lines,
                           int printerIndex)
    : ScreenDocumentJob(screen, std::move(hooks)), m_kind(kind), m_lines(std::move(lines)), m_printerIndex(printerIndex)
{
}

// Only buildAway sets m_reportFile, so for every other kind this removes nothing.
SalesListJob::~SalesListJob()
{
    // Whatever the save did not take, or a failure left.
    if (!m_reportFile.isEmpty())
        QFile::remove(m_reportFile);
}

// begin() only marks the screen busy and arms a timer, so the caller gets the job back before any
// outcome arrives.
SalesListJob *SalesListJob::start(QObject *screen, ReceiptScreenHooks hooks, Kind kind, QList<SalesModel> lines,
                                  int printerIndex)
{
    auto *job = new SalesListJob(screen, std::move(hooks), kind, std::move(lines), printerIndex);
    job->begin();
    return job;
}

// The two sales reports break out of the switch and reach the share text below; both collection
// slips get the print text.
QString SalesListJob::failedText(Kind kind)
{
    switch (kind) {
    case Kind::ReprintInvoice:
    case Kind::PrintA4InvoiceOn:
        return QCoreApplication::translate("A4InvoiceJob", "COULD NOT PRINT THE INVOICE");
    case Kind::Share80mmInvoice:
    case Kind::ShareA4Invoice:
        return QCoreApplication::translate("A4InvoiceJob", "COULD NOT SHARE THE INVOICE");
    case Kind::CollectionSlip:
    case Kind::UserCollectionSlip:
        return QCoreApplication::translate("SalesListJob", "COULD NOT PRINT THE SALES REPORT");
    case Kind::SalesReport:
    case Kind::UserSalesReport:
        break;
    }
    return QCoreApplication::translate("SalesListJob", "COULD NOT SHARE THE SALES REPORT");
}

// Copies, field by field, the sales columns that the receipt document reads. Any ReceiptPrintModel
// member not named here keeps its default. One receipt line is made per sale, in the same order.
QList<ReceiptPrintModel> SalesListJob::receiptLines(const QList<SalesModel> &lines)
{
    QList<ReceiptPrintModel> out;
    out.reserve(lines.size());
    for (const SalesModel &l : lines) {
        ReceiptPrintModel r;
        r.customerName = l.customerName;
        r.contact = l.contact;
        r.customerAddress = l.customerAddress;
        r.customerTaxNo = l.customerTaxNo;
        r.salesId = l.salesId;
        r.billerName = l.billerName;
        r.invoiceNo = l.invoiceNo;
        r.paymentMethod = l.paymentMethod;
        r.barcode = l.barcode;
        r.category = l.category;
        r.item = l.item;
        r.salesDate = l.salesDate;
        r.taxInclusive = l.taxInclusive;
        r.thirdPartyInvoice = l.thirdPartyInvoice;
        r.salesTokenNumber = l.salesTokenNumber;
        r.itemQty = l.itemQty;
        r.cost = l.cost;
        r.price = l.price;
        r.discountRate = l.discountRate;
        r.taxRate = l.taxRate;
        r.billAmount = l.billAmount;
        out.append(std::move(r));
    }
    return out;
}

// Only ReprintInvoice follows the receipt printer's paper; every other kind builds a fixed
// document.
void SalesListJob::begin()
{
    if (m_screen && m_hooks.setBusy)
        m_hooks.setBusy(true);
    // The paper is the receipt printer's at the moment the print was asked for.
    m_roll = m_kind == Kind::ReprintInvoice && globalPrinters().is80mmPrinter;
    // The timer is tied to this job, so if the job is deleted before the delay ends, the build
    // never runs.
    QTimer::singleShot(SalesReport::buildDelayMs, this, [this] { build(); });
}

// Example: ReprintInvoice with an 80 mm receipt printer builds a roll receipt from the lines
// converted by receiptLines; with any other printer it builds the A4 invoice from the sales lines
// directly.
Result<QByteArray> SalesListJob::buildDocument()
{
    switch (m_kind) {
    case Kind::ReprintInvoice:
        if (m_roll) {
            ReceiptContext context = ReceiptContext::fromAppData();
            // The list's reprint draws the total's labels tighter than the sales screen's.
            context.page.totalLabelVerticalPadding = -2.0;
            return buildReceiptPdf(receiptLines(m_lines), context);
        }
        return buildA4InvoicePdf(m_lines, ReceiptContext::fromAppData());
    case Kind::PrintA4InvoiceOn:
    case Kind::ShareA4Invoice:
        return buildA4InvoicePdf(m_lines, ReceiptContext::fromAppData());
    case Kind::Share80mmInvoice: {
        ReceiptContext context = ReceiptContext::fromAppData();
        // The shared roll uses the share page settings instead of the printed receipt's.
        context.page = ReceiptPageSettings::forShare();
        return buildReceiptPdf(receiptLines(m_lines), context);
    }
    case Kind::CollectionSlip:
        return CollectionSlip::buildPdf(m_lines, ReportContext::fromAppData());
    case Kind::UserCollectionSlip:
        return CollectionSlip::buildUserPdf(m_lines, ReportContext::fromAppData());
    case Kind::SalesReport:
    case Kind::UserSalesReport:
        // build() sends these two to buildAway, so they never reach this switch.
        break; // built away from the window's thread
    }
    return Result<QByteArray>::failure(QStringLiteral("unknown document"));
}

void SalesListJob::build()
{
    // Failing on an empty list here is what lets built() read m_lines.first() without checking.
    if (m_lines.isEmpty())
        return fail(QStringLiteral("no sales are shown"));
    if (isLong(m_kind))
        return buildAway();
    built(buildDocument());
}

// The report is laid out and written on a pool thread from copies of the
// lines and the business's details, into a file of the data folder named as
// an unfinished write (no backup copies it, the next start removes what a
// crash left); its progress and its outcome come back to this thread, while
// the job still exists (it ends only after them).
void SalesListJob::buildAway()
{
    const QString folder = AppPaths::dataFolder();
    // With no data folder, or one that cannot be created, the report is written to the system temp
    // folder.
    const QString base = folder.isEmpty() || !QDir().mkpath(folder) ? QDir::tempPath() : folder;
    m_reportFile = Layout::unfinishedFileBeside(QDir(base).filePath(QStringLiteral("sales-report.pdf")));
    // The task works on copies of everything it reads. The guarded pointer to the job is tested
    // only back on the window's thread, inside the queued calls.
    const QPointer<SalesListJob> self(this);
    const bool perUser = m_kind == Kind::UserSalesReport;
    QThreadPool::globalInstance()->start(
        [self, perUser, path = m_reportFile, lines = m_lines, context = ReportContext::fromAppData()] {
            // Turns a hook member pointer into a progress callback. Each (done, count) report is
            // queued to qApp's thread, and the hook is called there only if the job, its screen
            // and that hook all still exist. Example: page 10 of 3000 arrives as showProgress(10,
            // 3000).
            const auto tell = [self](auto hook) {
                return [self, hook](int done, int count) {
                    QMetaObject::invokeMethod(
                        qApp,
                        [self, hook, done, count] {
                            if (self && self->m_screen && self->m_hooks.*hook)
                                (self->m_hooks.*hook)(done, count);
                        },
                        Qt::QueuedConnection);
                };
            };
            const Layout::PageProgress pages = tell(&ReceiptScreenHooks::showProgress);
            const SalesReportDocument::LineProgress laidOut = tell(&ReceiptScreenHooks::showLineProgress);
            // perUser chooses the per-user writer. Both writers get the path, the line copies, the
            // context and both progress callbacks.
            const Status written = perUser ? SalesReportDocument::writeUserPdf(path, lines, context, pages, laidOut)
                                           : SalesReportDocument::writePdf(path, lines, context, pages, laidOut);
            // This is queued after every progress call from the same task, so the window's thread
            // handles the outcome after the last progress report.
            QMetaObject::invokeMethod(
                qApp,
                [self, written] {
                    if (self)
                        self->reportWritten(written);
                },
                Qt::QueuedConnection);
        });
}

void SalesListJob::reportWritten(const Status &written)
{
    // After a failed write the partial file stays in m_reportFile, and the destructor removes it.
    if (!written)
        return fail(written.error());
    const QString fileName =
        m_kind == Kind::SalesReport ? SalesReport::reportFileName(m_lines) : SalesReport::userReportFileName();
    // The file is handed on by its path, not as bytes in memory; the file name depends on which of
    // the two report kinds this is.
    shareFileThenEnd(fileName, m_reportFile, failedText(m_kind));
}

void SalesListJob::built(Result<QByteArray> pdf)
{
    // Only documents built on the window's thread arrive here.
    if (!pdf)
        return fail(pdf.error());
    m_pdf = std::move(pdf).value();

    // m_lines is never empty here, because build() failed an empty list.
    const SalesModel &first = m_lines.first();
    if (isShare(m_kind))
        return shareThenEnd(ReceiptPrintRules::shareFileName(receiptLines({first}).first()), m_pdf, failedText(m_kind));

    switch (m_kind) {
    case Kind::ReprintInvoice:
        // The roll reprint uses the list's own job name instead of one derived from the invoice
        // number.
        if (m_roll)
            return print(SalesReport::listReprintJobName(), ReceiptJob::rollPageSize());
        return print(ReceiptPrintRules::jobName(first.invoiceNo), QPageSize(QPageSize::A4));
    case Kind::PrintA4InvoiceOn:
        return print(ReceiptPrintRules::jobName(first.invoiceNo), QPageSize(QPageSize::A4));
    // Only the two collection slips reach this case, since every share kind returned above.
    default:
        // Both slips go on the roll, whatever paper the receipt printer takes.
        return print(SalesReport::slipJobName(), ReceiptJob::rollPageSize());
    }
}

void SalesListJob::print(const QString &jobName, const QPageSize &pageSize)
{
    // PrintA4InvoiceOn prints on the printer that m_printerIndex picks through listedPrinter;
    // every other kind prints on the receipt printer found by name.
    const Result<PrinterInfo> printer = m_kind == Kind::PrintA4InvoiceOn
                                            ? listedPrinter(m_printerIndex)
                                            : ReceiptPrintRules::receiptPrinter(globalPrinters());
    if (!printer)
        return fail(printer.error());
    // A printer that is listed but not available gives the "not connected" toast and ends through
    // end(true), while a printer that cannot be found at all fails the job.
    if (!printer->isAvailable) {
        showProblem(ReceiptPrintRules::printerNotConnectedText());
        return end(true);
    }
    // This job is the context, so the outcome is dropped if the job is gone before the service
    // answers.
    PrintingService::instance().printPdfAsync(printer->name, m_pdf, jobName, pageSize, this,
                                              [this](const Status &printed) {
                                                  if (!printed)
                                                      return fail(printed.error());
                                                  end(true);
                                              });
}

void SalesListJob::fail(const QString &message)
{
    // The toast always depends on the kind alone, through failedText; message is only the detail
    // passed to failWith.
    failWith(message, failedText(m_kind));
}
