#pragma once

#include "ui/printing/receipt_actions.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QListWidget;

// Makes the A4 tax invoice the receipt job's A4 hook: an A4 receipt printer
// gets the last sale as one A4 invoice (and no kitchen ticket), and "A4 Paper"
// in the share dialog saves it as a PDF file. Call once at start-up.
void installA4InvoicePrinting();

// One A4 invoice of the last sale. It reads "last_print" when it starts, waits
// 250 ms, builds the document once and prints one copy (job "Invoice_" and the
// invoice number, A4 paper) or hands it to the save dialog under
// "Sales_Invoice_<date>_<invoice>.pdf". The screen's busy flag is set for the
// whole job; at its end busy and the reprint flag are cleared together. A
// printer listed as unavailable gets the "PRINTER NOT CONNECTED ..." toast;
// every failure (no lines, no printer, a refused job, an unwritable file) a
// red toast. Not a child of the screen: it finishes when the screen goes, and
// deletes itself when it ends.
class A4InvoiceJob : public ScreenDocumentJob {
    Q_OBJECT
public:
    enum class Mode { Print, Share };

    // The printer the job prints on.
    enum class Target { ReceiptPrinter, ListedPrinter };

    // On the receipt printer (found by name as the home screen chose it).
    static A4InvoiceJob *print(QWidget *screen, ReceiptScreenHooks hooks);
    // On the printer at `index` of GlobalPrinters::printerList, for this one job.
    static A4InvoiceJob *printOn(QWidget *screen, ReceiptScreenHooks hooks, int index);
    static A4InvoiceJob *share(QWidget *screen, ReceiptScreenHooks hooks);


private:
    A4InvoiceJob(QWidget *screen, ReceiptScreenHooks hooks, Mode mode, Target target, int index);

    void begin();
    void build();
    void sendToPrinter();
    void fail(const QString &message);

    Mode m_mode;
    Target m_target;
    int m_index;
    QList<ReceiptPrintModel> m_lines;
    QByteArray m_pdf;
};

// The printer choice for one A4 invoice: a list of the installed printers
// (GlobalPrinters::printerList as it stands), "PRINT RECEIPT" on top and
// CANCEL below. A click on an entry reports its position and closes the
// dialog; CANCEL, Escape or a click outside closes it without a choice.
// Object names: "a4PrinterListDialog", "printerList" (one item per printer,
// in list order), "cancelButton".
class A4PrinterListDialog : public QDialog {
    Q_OBJECT
public:
    explicit A4PrinterListDialog(QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void printerChosen(int index);

private:
    QListWidget *m_list = nullptr;
};

// Opens the printer choice over `screen`; the printer picked prints the last
// sale's A4 invoice with the screen's hooks. The receipt printer setting stays.
A4PrinterListDialog *printerListDialog(QWidget *screen, ReceiptScreenHooks hooks);
