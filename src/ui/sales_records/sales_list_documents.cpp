/*
 * Builds the export, reprint and sales-report buttons of a sold-items list and turns their clicks
 * into dialogs and then printing jobs. A click opens a dialog, and the dialog's choice calls
 * start, which hands the list's currently shown records and a fresh set of hooks to SalesListJob.
 * Each job's hooks hold a flag of their own, so countJob raises m_running once when that job turns
 * busy and lowers it once when it ends. m_setBusy hears only the moves between zero and non-zero.
 * refresh reapplies visibility, enabled state, icon and tooltip after a selection change, a
 * printer-list change or a change of the reprint flag.
 */
#include "ui/sales_records/sales_list_documents.h"

#include "core/global/global_printer.h"
#include "ui/printing/a4_printer_list_dialog.h"
#include "ui/printing/print_receipt_dialog.h"
#include "ui/printing/share_paper_dialog.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_report_options_dialog.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/redraw_on_change.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/toast.h"

#include <QPushButton>
#include <QToolButton>

#include <memory>

SalesListDocuments::SalesListDocuments(SalesList *list, std::function<void(bool)> setBusy)
    : QObject(list), m_list(list), m_setBusy(std::move(setBusy))
{
    setObjectName(QStringLiteral("salesListDocuments"));
    // Every app-bar button gets the same 26 px raised icon and 50 px width; NoFocus keeps a click
    // from taking keyboard focus away from the table.
    auto makeButton = [list](const QString &name, AppIcon icon) {
        auto *button = new QToolButton(list);
        button->setObjectName(name);
        button->setIcon(appIcon(icon, Theme::Colour::raised, 26));
        button->setIconSize(QSize(26, 26));
        button->setFixedWidth(50);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        return button;
    };
    m_share = makeButton(QStringLiteral("shareButton"), AppIcon::Document);
    m_share->setToolTip(tr("Export to PDF"));
    m_reprint = makeButton(QStringLiteral("reprintButton"), AppIcon::Printer);
    list->appBar()->addAction(m_share);
    list->appBar()->addAction(m_reprint);

    // Parented to the list but not put into any layout here; the list decides where it goes.
    m_report = new QPushButton(appIcon(AppIcon::Printer, Theme::Colour::primary), tr("PRINT SALES REPORT"), list);
    m_report->setObjectName(QStringLiteral("salesReportButton"));
    m_report->setStyleSheet(Theme::SalesRecords::reportButton());
    m_report->setCursor(Qt::PointingHandCursor);

    connect(m_share, &QToolButton::clicked, this, [this] {
        // m_list is a QPointer, so a click after the list is gone does nothing; the busy check
        // repeats the disabled state at click time.
        if (m_list && !m_list->isBusy())
            shareInvoiceDialog();
    });
    // Busy does not hold the reprint back: only a reprint of its own does.
    connect(m_reprint, &QToolButton::clicked, this, [this] {
        if (m_reprinting)
            return;
        // Set before the dialog opens so the button greys out at once; the dialog's cancel
        // callback clears it again.
        setReprinting(true);
        rePrintReceiptDialog();
    });
    connect(m_report, &QPushButton::clicked, this, [this] {
        // The same rule refresh uses to enable the button: not busy and at least one shown line.
        if (m_list && !m_list->isBusy() && m_list->soldItems().shownCount() > 0)
            salesReportOption();
    });
    // The report button hides while a line is selected, so each selection change reapplies the
    // button states.
    connect(list, &SalesList::selectionChanged, this, &SalesListDocuments::refresh);
    // The print button's tooltip follows the printer list.
    new RedrawOnChange(list, {&globalPrinters()}, [this] { refresh(); });
    refresh();
}

ReceiptScreenHooks SalesListDocuments::hooks(SalesListJob::Kind kind)
{
    // The hooks can outlive this object, so every callback checks this guarded pointer first.
    QPointer<SalesListDocuments> self(this);
    // This job's own part of the list's state: another job's end leaves it alone.
    auto counted = std::make_shared<bool>(false);
    ReceiptScreenHooks h;
    // Repeated calls with the same value do nothing: setBusy(true) twice moves m_running from 0 to
    // 1, not to 2.
    h.setBusy = [self, counted](bool busy) {
        if (!self || *counted == busy)
            return;
        *counted = busy;
        self->countJob(busy ? 1 : -1);
    };
    // Only these two kinds put the report button's label back at the end; the reprint kind alone
    // clears the reprint flag.
    const bool report = kind == SalesListJob::Kind::SalesReport || kind == SalesListJob::Kind::UserSalesReport;
    const bool reprint = kind == SalesListJob::Kind::ReprintInvoice;
    h.jobEnded = [self, counted, report, reprint] {
        if (!self)
            return;
        if (report)
            self->m_report->setText(tr("PRINT SALES REPORT"));
        if (reprint)
            self->setReprinting(false);
        // If this job still counts, its end takes it off the count; if setBusy(false) already did
        // so, nothing more happens. With two jobs running, m_running goes from 2 to 1 with no
        // call, then from 1 to 0 with m_setBusy(false).
        if (*counted) {
            *counted = false;
            self->countJob(-1);
        }
    };
    // A long report counts its lines laid out, then its pages, on the report
    // button, which waits meanwhile.
    h.showLineProgress = [self](int done, int lines) {
        if (self)
            self->m_report->setText(linesLaidOutText(done, lines));
    };
    h.showProgress = [self](int done, int pages) {
        if (self)
            self->m_report->setText(pagesWrittenText(done, pages));
    };
    // Errors show as a toast on the list only while it is visible, so a closed screen shows none.
    QPointer<SalesList> target = m_list;
    h.showProblem = [target](const QString &text) {
        if (target && target->isVisible())
            Toast::show(target, text, Toast::Kind::Error, Toast::errorDurationMs, Toast::Place::Bottom);
    };
    // Saving goes through SavePdfDialog with the list as parent: this hook passes the PDF bytes,
    // shareFile passes a file already written.
    h.share = [target](const QString &fileName, const QByteArray &pdf, QObject *context,
                       std::function<void(const Status &)> saved) {
        SavePdfDialog::save(target, fileName, pdf, context, std::move(saved));
    };
    h.shareFile = [target](const QString &fileName, const QString &pdfPath, QObject *context,
                           std::function<void(const Status &)> saved) {
        SavePdfDialog::saveFile(target, fileName, pdfPath, context, std::move(saved));
    };
    return h;
}

QString SalesListDocuments::linesLaidOutText(int done, int lines)
{
    // For example (1200, 60000) gives "1200 OF 60000 LINES".
    return tr("%1 OF %2 LINES").arg(done).arg(lines);
}

QString SalesListDocuments::pagesWrittenText(int done, int pages)
{
    return tr("%1 OF %2 PAGES").arg(done).arg(pages);
}

void SalesListDocuments::start(SalesListJob::Kind kind, int printerIndex)
{
    if (!m_list)
        return;
    // The records are read now, so a later filter or search change does not alter a job already
    // started.
    SalesListJob *job =
        SalesListJob::start(m_list, hooks(kind), kind, m_list->soldItems().shownRecords(), printerIndex);
    // The job's end is passed on as this object's own jobEnded signal.
    connect(job, &SalesListJob::ended, this, &SalesListDocuments::jobEnded);
}

// askReprint gets three callbacks: proceed starts the reprint job, the second opens the A4 printer
// list, and the third (cancel) clears the reprint flag.
void SalesListDocuments::rePrintReceiptDialog()
{
    // The reprint flag stays set until the job ends.
    m_dialog = PrintReceiptDialog::askReprint(
        m_list, this, [this] { start(SalesListJob::Kind::ReprintInvoice); }, [this] { printerListDialog(); },
        [this] { setReprinting(false); });
}

void SalesListDocuments::printerListDialog()
{
    // The dialog deletes itself on close, and m_dialog, a QPointer, then turns null.
    auto *dialog = new A4PrinterListDialog(m_list);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &A4PrinterListDialog::printerChosen, this,
            [this](int index) { start(SalesListJob::Kind::PrintA4InvoiceOn, index); });
    dialog->open();
}

void SalesListDocuments::shareInvoiceDialog()
{
    auto *dialog = new SharePaperDialog(m_list);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SharePaperDialog::paperChosen, this, [this](SharePaperDialog::Paper paper) {
        // Roll80mm maps to the 80 mm share; any other paper maps to the A4 share.
        start(paper == SharePaperDialog::Paper::Roll80mm ? SalesListJob::Kind::Share80mmInvoice
                                                         : SalesListJob::Kind::ShareA4Invoice);
    });
    dialog->open();
}

void SalesListDocuments::salesReportOption()
{
    auto *dialog = new SalesReportOptionsDialog(m_list);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SalesReportOptionsDialog::reportChosen, this, [this](SalesReportOptionsDialog::Report report) {
        // The 80 mm choices become collection slips and the A4 choices become sales reports,
        // overall or per user.
        switch (report) {
        case SalesReportOptionsDialog::Report::Overall80mm:
            return start(SalesListJob::Kind::CollectionSlip);
        case SalesReportOptionsDialog::Report::OverallA4:
            return start(SalesListJob::Kind::SalesReport);
        case SalesReportOptionsDialog::Report::User80mm:
            return start(SalesListJob::Kind::UserCollectionSlip);
        case SalesReportOptionsDialog::Report::UserA4:
            return start(SalesListJob::Kind::UserSalesReport);
        }
    });
    dialog->open();
}

void SalesListDocuments::countJob(int step)
{
    // m_setBusy is called only when the count crosses zero: +1 from 0 calls it with true, +1 from
    // 1 does not.
    const bool wasBusy = m_running > 0;
    m_running += step;
    if ((m_running > 0) != wasBusy && m_setBusy)
        m_setBusy(m_running > 0);
}

void SalesListDocuments::setReprinting(bool on)
{
    m_reprinting = on;
    // Repaints at once so the reprint icon and enabled state follow the flag.
    refresh();
}

void SalesListDocuments::refresh()
{
    if (!m_list)
        return;
    const SoldItems &items = m_list->soldItems();
    const bool busy = m_list->isBusy();
    // The share and reprint buttons appear only in the invoice view.
    const bool invoiceView = items.isInvoiceView();
    m_share->setVisible(invoiceView);
    m_share->setEnabled(!busy);
    m_reprint->setVisible(invoiceView);
    // The reprint button ignores the busy state and waits only on a reprint of its own.
    m_reprint->setEnabled(!m_reprinting);
    m_reprint->setIcon(appIcon(AppIcon::Printer, m_reprinting ? Theme::Colour::pending : Theme::Colour::raised, 26));
    // An empty printer list changes only the tooltip; the button stays usable.
    m_reprint->setToolTip(globalPrinters().printerList.isEmpty() ? tr("Reconnect the printer")
                                                                 : tr("Print last invoice"));
    m_report->setVisible(!items.hasSelection());
    m_report->setEnabled(!busy && items.shownCount() > 0);
}
