#pragma once

#include "core/models/sales_models.h"
#include "documents/printing/screen_document_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// One A4 invoice of the last sale. It reads "last_print" when it starts, waits
// 250 ms, builds the document once and prints one copy (job "Invoice_" and the
// invoice number, A4 paper) or hands it to the screen's save dialog under
// "Sales_Invoice_<date>_<invoice>.pdf". The screen's busy flag is set for the
// whole job; at its end busy and the reprint flag are cleared together. A
// printer listed as unavailable gets the "PRINTER NOT CONNECTED ..." toast;
// every failure (no lines, no printer, a refused job, an unwritable file) a
// red toast, which says so when the print service did not answer. On the
// receipt printer, when the last listing of the printers failed or found none,
// they are listed again first. Not a child of the screen: it finishes when the screen goes (a
// printing one is under way, PrintJobsUnderWay, until it ends), and deletes
// itself when it ends.
class A4InvoiceJob : public ScreenDocumentJob {
    Q_OBJECT
public:
    enum class Mode {
        Print,
        Share
    };

    // The printer the job prints on.
    enum class Target {
        ReceiptPrinter,
        ListedPrinter
    };

    // On the receipt printer (found by name as the home screen chose it).
    static A4InvoiceJob *print(QObject *screen, ReceiptScreenHooks hooks);
    // On the printer at `index` of GlobalPrinters::printerList, for this one job.
    static A4InvoiceJob *printOn(QObject *screen, ReceiptScreenHooks hooks, int index);
    static A4InvoiceJob *share(QObject *screen, ReceiptScreenHooks hooks);

private:
    A4InvoiceJob(QObject *screen, ReceiptScreenHooks hooks, Mode mode, Target target, int index);

    void begin();
    void build();
    void sendToPrinter();
    void sendToFoundPrinter();
    void fail(const QString &message);

    Mode m_mode;
    Target m_target;
    int m_index;
    QList<ReceiptPrintModel> m_lines;
    QByteArray m_pdf;
};
