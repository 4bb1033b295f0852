/*
 * Runs one inventory PDF export in steps. start marks the tab busy, recomputes the totals and
 * schedules build on a timer owned by the job. build makes the document from AppData and hands the
 * PDF to the save dialog. The dialog's answer, or a failure on the way, leads to end, which clears
 * busy, emits ended and deletes the job.
 */
#include "ui/catalogue/inventory_export_job.h"

#include "core/global/global_values.h"
#include "core/utilities/debug_log.h"
#include "documents/inventory/inventory_list.h"
#include "documents/printing/print_seams.h"
#include "ui/catalogue/product_list.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/toast.h"

#include <QTimer>

QString InventoryExportJob::failedText()
{
    return tr("COULD NOT EXPORT THE INVENTORY LIST");
}

// The window is taken now, so the dialog and the toast still have a parent if the tab is destroyed
// before build runs.
InventoryExportJob::InventoryExportJob(ProductList *tab) : m_tab(tab), m_window(tab ? tab->window() : nullptr) {}

InventoryExportJob *InventoryExportJob::start(ProductList *tab)
{
    // A null tab or a busy tab starts nothing; since the job sets busy itself, one tab runs one
    // export at a time.
    if (!tab || tab->busy())
        return nullptr;
    auto *job = new InventoryExportJob(tab);
    tab->setBusy(true);
    tab->calculateProducts();
    // The job is the timer's context object, so deleting the job also drops a build that has not
    // run yet.
    QTimer::singleShot(buildDelayMs, job, [job] { job->build(); });
    return job;
}

void InventoryExportJob::build()
{
    const PrintSeams &seams = PrintSeams::current();
    // PrintSeams may replace the clock and the PDF builder; without them the current time and
    // InventoryListDocument::buildPdf are used.
    const QDateTime now = seams.inventoryClock ? seams.inventoryClock() : QDateTime::currentDateTime();
    // Read after the wait: the list and the settings as they are now.
    const AppData &data = appData();
    const InventoryList::Data document =
        InventoryList::build(data.catalogue.products, InventoryList::Business::fromAppData(data), now);
    const PdfBuilder &builder = seams.inventoryPdf ? seams.inventoryPdf : PdfBuilder(InventoryListDocument::buildPdf);
    const Result<QByteArray> pdf = builder(document);
    if (!pdf)
        return fail(pdf.error());
    // An empty byte array counts as a failure, not as a document.
    if (pdf->isEmpty())
        return fail(QStringLiteral("the inventory list is empty"));
    m_pdf = *pdf;

    const QString fileName = InventoryList::fileName(now.date());
    SavePdfDialog::save(m_window, fileName, m_pdf, this, [this](const Status &saved) {
        if (saved)
            end(true);
        else
            fail(saved.error());
    });
}

void InventoryExportJob::fail(const QString &message)
{
    DebugLog::write(QStringLiteral("pdf export error: ") + message);
    if (m_window && m_window->isVisible())
        Toast::error(m_window, failedText());
    end(false);
}

void InventoryExportJob::end(bool ok)
{
    // A second call does nothing, so ended is emitted once and busy is cleared once.
    if (m_ended)
        return;
    m_ended = true;
    if (m_tab)
        m_tab->setBusy(false);
    Q_EMIT ended(ok);
    // deleteLater rather than delete, because end can run inside the dialog's callback or inside
    // this job's own timer slot.
    deleteLater();
}
