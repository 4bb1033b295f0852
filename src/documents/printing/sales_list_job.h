#pragma once

#include "core/models/sales_models.h"
#include "documents/printing/screen_document_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QString>

// One document of the sold-items list, made from the lines it shows (taken
// when the job starts). The screen's busy flag is set for the whole job;
// 250 ms later the document is built once (an A4 sales report away from the
// window's thread, its pages written told to the screen's progress hook) and
//   - printed: the listed invoice on the receipt printer (found by name), as
//     the 80 mm receipt (job "Tindrel", one copy, no kitchen ticket) or, on an
//     A4 receipt printer, as the A4 invoice ("Tindrel_Invoice_" and the
//     invoice number), or the A4 invoice on a printer picked from the list;
//     a collection slip on the receipt printer ("Tindrel POS", one copy, on the
//     80 mm roll whatever paper that printer takes);
//   - or handed to the screen's save dialog: the listed invoice (80 mm or A4,
//     "Sales_Invoice_<date>_<invoice>.pdf") or an A4 sales report
//     ("SALES-<date>.pdf", "SALES REPORT - USER BASED.pdf"), a report by way
//     of a file rather than in memory (ReceiptScreenHooks::shareFile).
// A printer listed as unavailable gets the "PRINTER NOT CONNECTED ..." toast;
// every other failure (no lines, no printer chosen, a refused job, a file not
// written) a red toast. At the end the screen's flags are cleared together.
// Not a child of the screen; it deletes itself when it ends.
class SalesListJob : public ScreenDocumentJob {
    Q_OBJECT
public:
    enum class Kind {
        ReprintInvoice, // 80 mm or A4 by the receipt printer's paper
        PrintA4InvoiceOn,
        Share80mmInvoice,
        ShareA4Invoice,
        CollectionSlip,
        UserCollectionSlip,
        SalesReport,
        UserSalesReport
    };

    // Starts at once; `printerIndex` is the position in GlobalPrinters::printerList
    // of PrintA4InvoiceOn and is not used by the others.
    ~SalesListJob() override;

    static SalesListJob *start(QObject *screen, ReceiptScreenHooks hooks, Kind kind, QList<SalesModel> lines,
                               int printerIndex = -1);

    // The toast of a failed job of this kind.
    static QString failedText(Kind kind);

    // The listed invoice as the receipt reads it.
    static QList<ReceiptPrintModel> receiptLines(const QList<SalesModel> &lines);

private:
    SalesListJob(QObject *screen, ReceiptScreenHooks hooks, Kind kind, QList<SalesModel> lines, int printerIndex);

    void begin();
    void build();
    void buildAway();
    void built(Result<QByteArray> pdf);
    void reportWritten(const Status &written);
    Result<QByteArray> buildDocument();
    void print(const QString &jobName, const QPageSize &pageSize);
    void fail(const QString &message);

    Kind m_kind;
    QList<SalesModel> m_lines;
    int m_printerIndex;
    bool m_roll = false; // the invoice reprint goes on an 80 mm roll
    QByteArray m_pdf;
    // Where a report is written before it is saved; removed with the job.
    QString m_reportFile;
};
