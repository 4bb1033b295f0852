#pragma once

#include "documents/printing/screen_document_job.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QToolButton;
class QWidget;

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

    QToolButton *reprintButton() const { return m_reprint; }
    QToolButton *shareButton() const { return m_share; }
    QToolButton *kotButton() const { return m_kot; }
    bool reprinting() const { return m_reprinting; }
    bool reprintingKot() const { return m_reprintingKot; }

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
    // The screen's flags, toast and save dialog for a job.
    ReceiptScreenHooks hooks();
    // The screen's busy flag and the kitchen reprint flag for the kitchen
    // tickets, each followed by a refresh of the buttons, and the toast.
    KitchenScreenHooks kitchenHooks();
    void setScreenBusy(bool busy);
    void setReprintingKot(bool on);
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
