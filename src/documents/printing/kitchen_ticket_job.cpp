/*
 * Runs one kitchen order ticket job as a chain of timer and callback steps: launch defers begin to
 * the event loop, begin reads the last sale and builds the tickets, and each ticket goes through
 * printTicket (PDF and job name), a printer listing, sendTicket (kitchen printer and copy count)
 * and printCopy (one asynchronous request per copy). Each step either hands control to the
 * continuation it was given or calls fail, and both paths reach end. The PDF, printer name and
 * copy count of the ticket in hand live in members, so tickets are sent one after another, never
 * together. Screen hooks run only while the screen still exists.
 */
#include "documents/printing/kitchen_ticket_job.h"

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/print_jobs_under_way.h"
#include "documents/printing/printer_listing.h"
#include "documents/printing/printing_service.h"
#include "documents/printing/receipt_job.h"

#include <QTimer>

KitchenTicketJob::KitchenTicketJob(QObject *screen, KitchenScreenHooks hooks, Kind kind, bool unanswered)
    : m_screen(screen), m_hooks(std::move(hooks)), m_kind(kind), m_unanswered(unanswered)
{
    // Held from construction until end lets go, so the job counts as under way even before begin
    // runs.
    PrintJobsUnderWay::hold(this);
}

KitchenTicketJob *KitchenTicketJob::launch(QObject *screen, KitchenScreenHooks hooks, Kind kind, bool unanswered)
{
    auto *job = new KitchenTicketJob(screen, std::move(hooks), kind, unanswered);
    // Starts once the caller has connected to it: even an early failure is reported.
    QTimer::singleShot(0, job, [job] { job->begin(); });
    return job;
}

KitchenTicketJob *KitchenTicketJob::_printKot(QObject *screen, KitchenScreenHooks hooks)
{
    return launch(screen, std::move(hooks), Kind::Plain, false);
}

KitchenTicketJob *KitchenTicketJob::_categorisedKot(QObject *screen, KitchenScreenHooks hooks)
{
    return launch(screen, std::move(hooks), Kind::PerCategory, false);
}

KitchenTicketJob *KitchenTicketJob::start(QObject *screen, KitchenScreenHooks hooks, bool unanswered)
{
    return launch(screen, std::move(hooks), appData().business.categorisedKotPrinting ? Kind::PerCategory : Kind::Plain,
                  unanswered);
}

QString KitchenTicketJob::failedText()
{
    return tr("COULD NOT PRINT THE KITCHEN ORDER TICKET");
}

QString KitchenTicketJob::unansweredText(bool mayStillPrint)
{
    return mayStillPrint ? tr("THE PRINT SERVICE DID NOT ANSWER: THE KITCHEN ORDER TICKET MAY STILL PRINT")
                         : tr("THE PRINT SERVICE DID NOT ANSWER: THE KITCHEN ORDER TICKET WAS NOT PRINTED");
}

void KitchenTicketJob::setFlags(bool busy, bool reprintingKot)
{
    if (!m_screen)
        return;
    if (m_hooks.setBusy)
        m_hooks.setBusy(busy);
    if (m_hooks.setReprintingKot)
        m_hooks.setReprintingKot(reprintingKot);
}

void KitchenTicketJob::showProblem(const QString &text)
{
    if (m_screen && m_hooks.showProblem)
        m_hooks.showProblem(text);
}

void KitchenTicketJob::begin()
{
    if (m_kind == Kind::Plain)
        setFlags(true, false);
    // The settings of the moment the job starts.
    m_context = KitchenTicketContext::fromAppData();
    auto lines = ReceiptPrintRules::loadLastPrint();
    if (!lines)
        return fail(lines.error());

    if (m_kind == Kind::PerCategory) {
        m_tickets = KitchenTicketRules::categoryTickets(*lines);
        return nextCategory();
    }
    auto ticket = KitchenTicketRules::plainTicket(*lines);
    if (!ticket)
        return fail(ticket.error());
    m_tickets = {*ticket};
    // The ticket is stored in m_tickets so the delayed lambda reads a member rather than a local;
    // with the job as context, the timer's lambda does not run once the job is deleted.
    QTimer::singleShot(KitchenTicketRules::buildDelayMs, this, [this] {
        printTicket(m_tickets.first(), [this] {
            setFlags(false, false);
            end(true);
        });
    });
}

void KitchenTicketJob::nextCategory()
{
    // Also covers a sale with no categories: an empty list ends the job as a success without
    // setting any flag.
    if (m_next >= m_tickets.size())
        return end(true);
    setFlags(true, true);
    QTimer::singleShot(KitchenTicketRules::categoryDelayMs, this, [this] {
        printTicket(m_tickets.at(m_next), [this] {
            setFlags(false, false);
            // The index advances only after every copy of the ticket was sent or the printer was
            // reported not connected.
            ++m_next;
            nextCategory();
        });
    });
}

void KitchenTicketJob::printTicket(const KitchenTicket &ticket, std::function<void()> then)
{
    // The sale has met a silent service once already: one wait is enough, and
    // the receipt's toast told of the ticket too.
    if (m_unanswered) {
        DebugLog::write(QStringLiteral("pdf export error: ") + PrintingService::unansweredError());
        // No showProblem here, so this job adds no toast of its own, yet it still ends as a
        // failure.
        setFlags(false, false);
        return end(false);
    }
    auto pdf = buildKitchenTicketPdf(ticket, m_context);
    if (!pdf)
        return fail(pdf.error());
    m_pdf = *pdf;
    m_jobName = KitchenTicketRules::jobName(ticket);

    // A start (or a listing since) that met a silent service left no kitchen
    // printers to print on: they are listed again first.
    PrinterListing::whenListed(this, globalPrinters().kotPrinterList,
                               [this, then = std::move(then)](const Status &listed) mutable {
                                   // A failed listing ends the job through fail, which shows the
                                   // unanswered toast when the service was silent.
                                   if (!listed)
                                       return fail(listed.error());
                                   sendTicket(std::move(then));
                               });
}

void KitchenTicketJob::sendTicket(std::function<void()> then)
{
    auto printer = KitchenTicketRules::kitchenPrinter(globalPrinters());
    if (!printer)
        return fail(printer.error());
    if (!printer->isAvailable) {
        // Not a failure: the kitchen is told, and the job goes on.
        showProblem(ReceiptPrintRules::printerNotConnectedText());
        // then is the caller's continuation, so a plain ticket ends as a success and a
        // per-category job moves on to its next category.
        return then();
    }
    m_printerName = printer->name;
    m_copies = KitchenTicketRules::copiesToPrint(appData().business.kotPrintCopies);
    // Copies count from 0: with m_copies 3 the requests go as copies 0, 1 and 2, and then runs
    // after the gap that follows copy 2.
    printCopy(0, std::move(then));
}

void KitchenTicketJob::printCopy(int copy, std::function<void()> then)
{
    auto sent = [this, copy, then = std::move(then)](const Status &printed) {
        if (!printed)
            return fail(printed.error());
        // Every request, the last one too, is followed by the gap before anything else runs; the
        // lambda copies then because printCopy may be called again from it.
        QTimer::singleShot(KitchenTicketRules::copyGapMs, Qt::PreciseTimer, this, [this, copy, then] {
            if (copy + 1 < m_copies)
                printCopy(copy + 1, then);
            else
                then();
        });
    };
    PrintingService::instance().printPdfAsync(m_printerName, m_pdf, m_jobName, ReceiptJob::rollPageSize(), this,
                                              std::move(sent));
}

void KitchenTicketJob::fail(const QString &message)
{
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    // The message itself says whether the service was silent and whether the ticket may still
    // print; any other message gets the plain failure toast.
    showProblem(PrintingService::isUnanswered(message) ? unansweredText(PrintingService::mayStillPrint(message))
                                                       : failedText());
    setFlags(false, false);
    end(false);
}

void KitchenTicketJob::end(bool ok)
{
    // A second end, from a late callback or a failure after success, is ignored, so ended is
    // emitted and the job released only once.
    if (m_ended)
        return;
    m_ended = true;
    Q_EMIT ended(ok);
    PrintJobsUnderWay::letGo(this);
    // Deferred deletion lets the callers still on the stack, and the slots of ended, finish before
    // the job goes.
    deleteLater();
}
