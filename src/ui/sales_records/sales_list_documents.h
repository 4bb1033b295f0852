#pragma once

#include "documents/printing/sales_list_job.h"
#include "documents/printing/screen_document_job.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QPushButton;
class QToolButton;
class SalesList;

// The documents of the sold-items list. In the invoice view the app bar
// carries "Export to PDF" ("shareButton", the paper-size dialog for the shown
// invoice; disabled while the list is busy) and the print button
// ("reprintButton", the reprint dialog; disabled with a yellow icon while a
// reprint runs). Under the table, while no line is selected, "PRINT SALES
// REPORT" ("salesReportButton") opens the report options; it is enabled while
// the list is not busy and shows a line, and while an A4 report is written it
// counts its lines laid out ("1200 OF 60000 LINES"), then its pages ("12 OF
// 1937 PAGES"). Every job takes the lines shown at the moment it starts and
// keeps the list busy while it runs; jobs may run side by side (a reprint
// during a long report), so the list stays busy until the last of them has
// ended, and each job's end clears only its own flags.
class SalesListDocuments : public QObject {
    Q_OBJECT
public:
    // A child of `list`; the app-bar buttons go onto its bar at once, the
    // report button where the list places it. `setBusy` is told whether any
    // job is running, each time that changes.
    SalesListDocuments(SalesList *list, std::function<void(bool)> setBusy);

    QToolButton *shareButton() const { return m_share; }
    QToolButton *reprintButton() const { return m_reprint; }
    QPushButton *reportButton() const { return m_report; }
    bool reprinting() const { return m_reprinting; }

    // Shows the buttons as the list and the flags say.
    void refresh();

    // The report button's texts while an A4 report is made: its lines laid
    // out, then its pages written.
    static QString linesLaidOutText(int done, int lines);
    static QString pagesWrittenText(int done, int pages);

    // The dialog on show, if any (for tests).
    QDialog *currentDialog() const { return m_dialog; }

Q_SIGNALS:
    // A job started from here ended.
    void jobEnded(bool ok);

private:
    ReceiptScreenHooks hooks(SalesListJob::Kind kind);
    void countJob(int step);
    void start(SalesListJob::Kind kind, int printerIndex = -1);
    void rePrintReceiptDialog();
    void shareInvoiceDialog();
    void salesReportOption();
    void printerListDialog();
    void setReprinting(bool on);

    QPointer<SalesList> m_list;
    std::function<void(bool)> m_setBusy;
    QToolButton *m_share = nullptr;
    QToolButton *m_reprint = nullptr;
    QPushButton *m_report = nullptr;
    QPointer<QDialog> m_dialog;
    bool m_reprinting = false;
    int m_running = 0;
};
