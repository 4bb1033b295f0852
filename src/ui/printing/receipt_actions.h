#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QPushButton;
class QToolButton;
class QWidget;

// What a receipt job needs of the screen it works for. The job calls the
// hooks only while that screen exists.
struct ReceiptScreenHooks {
    std::function<void(bool)> setBusy;
    // The end of a job: busy and the reprint flag cleared together.
    std::function<void()> jobEnded;
};

// What the document jobs of a screen share: the screen they work for (held
// weakly: a job outlives its screen), its hooks, and one end.
class ScreenDocumentJob : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The job is over; `ok` is false when it failed.
    void ended(bool ok);

protected:
    ScreenDocumentJob(QWidget *screen, ReceiptScreenHooks hooks);

    // Logs `message`, shows `toast` in red on the screen and ends the job.
    void failWith(const QString &message, const QString &toast);
    // Once only: the screen's flags cleared (while it exists), ended(), and
    // the job deleted later.
    void end(bool ok);

    QPointer<QWidget> m_screen;
    ReceiptScreenHooks m_hooks;

private:
    bool m_ended = false;
};

// One print or share of the last sale's receipt. It reads "last_print" when
// it starts, waits 250 ms, builds the document once and then prints it
// (receiptPrintCopies times, each copy followed by 2 s, on the receipt
// printer found by name) or hands it to the save dialog. Every failure ends
// the job with a red toast on the screen; either way the screen's busy and
// reprint flags are cleared at the end. The job is not a child of the screen:
// a receipt already started still prints when the screen goes. It deletes
// itself when it ends.
class ReceiptJob : public ScreenDocumentJob {
    Q_OBJECT
public:
    enum class Kind { Print80mm, Share80mm };

    // Builds the receipt PDF from the lines of the last sale.
    using PdfBuilder = std::function<Result<QByteArray>(const QList<ReceiptPrintModel> &, Kind)>;
    // The kitchen tickets of the last sale: after a printed receipt (not on a
    // reprint) and from "Print last KOT". Call `done` when they are out.
    using KitchenTickets = std::function<void(QWidget *screen, std::function<void()> done)>;
    // The A4 invoice on an A4 receipt printer (`share` false) or shared (`share` true).
    using A4Invoice = std::function<void(QWidget *screen, bool share, ReceiptScreenHooks hooks)>;

    // Hooks the rest of the application (and tests) can replace; an empty
    // function restores the default.
    static void setPdfBuilder(PdfBuilder builder);
    static void setKitchenTickets(KitchenTickets tickets);
    static void setA4Invoice(A4Invoice invoice);

    // The print job after a sale (reprint false) or for a reprint: the 80 mm
    // receipt on an 80 mm printer, otherwise the A4 invoice hook. Returns at
    // once; nullptr when the A4 hook took the job.
    static ReceiptJob *doReceiptPrint(QWidget *screen, ReceiptScreenHooks hooks, bool reprint);
    // The 80 mm share job.
    static ReceiptJob *share80mm(QWidget *screen, ReceiptScreenHooks hooks);

    // Red, white 18-point text, 5 s, in the middle of the screen's window;
    // nothing when the screen is gone or hidden.
    static void showScreenToast(QWidget *screen, const QString &text);

    // The 80 mm roll as a print request announces it: the height follows the
    // document's content, so only the width is meant.
    static QPageSize rollPageSize();

private:
    ReceiptJob(QWidget *screen, ReceiptScreenHooks hooks, Kind kind, bool reprint);

    void begin();
    void build();
    void printCopy(int copy);
    void kitchenThenEnd();
    void fail(const QString &message);

    Kind m_kind;
    bool m_reprint;
    QList<ReceiptPrintModel> m_lines;
    QByteArray m_pdf;
    QString m_printerName;
    QString m_jobName;
    int m_copies = 1;
};

// The modal dialogs "PRINT RECEIPT" (after a sale and for a reprint) and
// "PRINT THE LAST KOT AGAIN?": Close on the left, the print icon (a list icon
// for the kitchen tickets) on the right. A click outside does not close them;
// Escape counts as Close. Object names: "printReceiptDialog" or
// "printKotDialog", "closeButton", "printButton".
class PrintReceiptDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Receipt, KitchenTickets };

    explicit PrintReceiptDialog(QWidget *parent = nullptr, Purpose purpose = Purpose::Receipt);

Q_SIGNALS:
    void closeChosen();
    void printChosen();
    // "Select A4 Printer ..." (receipt dialogs only); the dialog has closed.
    void selectA4PrinterChosen();

protected:
    void reject() override;
};

// "SELECT PAPER SIZE": two round boxes, at most one ticked; DONE is enabled
// exactly while one is. Object names: "paperSizeDialog", "a4PaperBox",
// "rollPaperBox", "cancelButton", "doneButton".
class SharePaperDialog : public QDialog {
    Q_OBJECT
public:
    enum class Paper { A4, Roll80mm };

    explicit SharePaperDialog(QWidget *parent = nullptr);

Q_SIGNALS:
    // DONE; the dialog has closed.
    void paperChosen(SharePaperDialog::Paper paper);

private:
    void ticked(QCheckBox *box, bool on);

    QCheckBox *m_a4 = nullptr;
    QCheckBox *m_roll = nullptr;
    QPushButton *m_done = nullptr;
};

// The sales screen's receipt actions: the print after a stored sale, and the
// app-bar buttons "Print last invoice" ("reprintButton") and "Export to PDF"
// ("shareButton"), which exist only while a last sale is available, and
// "Print last KOT" ("reprintKotButton"), which also needs kitchen tickets set
// up. It holds the screen's reprint flags; the busy flag stays the screen's.
// A screen that does not place the kitchen button itself gets it beside the
// reprint button at the first refresh after that one was placed.
class ReceiptActions : public QObject {
    Q_OBJECT
public:
    // A child of `screen`; the buttons go where the screen puts them.
    ReceiptActions(QWidget *screen, std::function<bool()> isBusy, std::function<void(bool)> setBusy);

    static ReceiptActions *of(QWidget *screen);

    QToolButton *reprintButton() const { return m_reprint; }
    QToolButton *shareButton() const { return m_share; }
    QToolButton *kotButton() const { return m_kot; }
    bool reprinting() const { return m_reprinting; }
    bool reprintingKot() const { return m_reprintingKot; }

    // For the kitchen-ticket jobs: the screen's busy flag and the kitchen
    // reprint flag, each followed by a refresh of the buttons.
    void setScreenBusy(bool busy);
    void setReprintingKot(bool on);

    // After a stored sale: print at once with automatic printing, otherwise ask.
    void afterSaleStored();
    void doReceiptPrint(bool reprint);
    // Shows the buttons as the flags and the last sale say.
    void refresh();

    // The dialog on show, if any (for tests).
    QDialog *currentDialog() const { return m_dialog; }

Q_SIGNALS:
    // A job started from here ended.
    void jobEnded(bool ok);

private:
    ReceiptScreenHooks hooks();
    void printReceiptDialog();
    void rePrintReceiptDialog();
    void shareInvoiceDialog();
    void rePrintKotDialog();
    void setReprinting(bool on);
    void placeKotButton();

    QPointer<QWidget> m_screen;
    std::function<bool()> m_isBusy;
    std::function<void(bool)> m_setBusy;
    QToolButton *m_reprint = nullptr;
    QToolButton *m_share = nullptr;
    QToolButton *m_kot = nullptr;
    QPointer<QDialog> m_dialog;
    bool m_reprinting = false;
    bool m_reprintingKot = false;
};
