#pragma once

#include "documents/printing/screen_document_job.h"

#include <QDialog>

class QListWidget;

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
