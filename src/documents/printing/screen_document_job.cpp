/*
 * Gives a screen's document jobs one shared way to finish. A failure is logged, shown as a red
 * toast while the screen still exists, and ends the job. Saving checks for a file name and a share
 * hook, then passes the PDF bytes or its file to that hook, with a callback that ends the job when
 * the file is written or fails it otherwise. end() runs only once: it clears the screen's flags,
 * emits ended(), lets PrintJobsUnderWay go of the job and schedules its deletion.
 */
#include "documents/printing/screen_document_job.h"

#include "core/global/global_printer.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/print_jobs_under_way.h"

ScreenDocumentJob::ScreenDocumentJob(QObject *screen, ReceiptScreenHooks hooks)
    : m_screen(screen), m_hooks(std::move(hooks))
{
}

void ScreenDocumentJob::failWith(const QString &message, const QString &toast)
{
    // The detailed message goes only to the log; the user sees just the toast passed by the
    // caller.
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    showProblem(toast);
    end(false);
}

void ScreenDocumentJob::showProblem(const QString &text)
{
    if (m_screen && m_hooks.showProblem)
        m_hooks.showProblem(text);
}

void ScreenDocumentJob::shareThenEnd(const QString &fileName, const QByteArray &pdf, const QString &failureToast)
{
    if (fileName.isEmpty())
        return failWith(QStringLiteral("no file name"), failureToast);
    if (!m_hooks.share)
        return failWith(QStringLiteral("nowhere to save the document"), failureToast);
    // The callback captures this, which is safe only because the hook is told not to call it once
    // `context`, the job itself, is gone.
    m_hooks.share(fileName, pdf, this, savedThenEnd(failureToast));
}

void ScreenDocumentJob::shareFileThenEnd(const QString &fileName, const QString &pdfPath, const QString &failureToast)
{
    if (fileName.isEmpty())
        return failWith(QStringLiteral("no file name"), failureToast);
    if (!m_hooks.shareFile)
        return failWith(QStringLiteral("nowhere to save the document"), failureToast);
    m_hooks.shareFile(fileName, pdfPath, this, savedThenEnd(failureToast));
}

std::function<void(const Status &)> ScreenDocumentJob::savedThenEnd(const QString &failureToast)
{
    return [this, failureToast](const Status &saved) {
        if (saved)
            end(true);
        else
            failWith(saved.error(), failureToast);
    };
}

void ScreenDocumentJob::end(bool ok)
{
    // A second call does nothing, so ended() is emitted once and deleteLater() is requested once.
    if (m_ended)
        return;
    m_ended = true;
    if (m_screen && m_hooks.jobEnded)
        m_hooks.jobEnded();
    Q_EMIT ended(ok);
    PrintJobsUnderWay::letGo(this);
    deleteLater();
}

Result<PrinterInfo> ScreenDocumentJob::listedPrinter(int index)
{
    const QList<PrinterInfo> &list = globalPrinters().printerList;
    // A negative index, such as the -1 default of jobs that take no printer, fails here, and the
    // message includes the list size.
    if (index < 0 || index >= list.size())
        return Result<PrinterInfo>::failure(
            QStringLiteral("printer %1 is not in the list of %2 printers").arg(index).arg(list.size()));
    return list[index];
}
