#pragma once

#include <QDialog>

#include <functional>

// The modal dialogs "PRINT RECEIPT" (after a sale and for a reprint) and
// "PRINT THE LAST KOT AGAIN?": Close on the left, the print icon (a list icon
// for the kitchen tickets) on the right. A click outside does not close them;
// Escape counts as Close. Object names: "printReceiptDialog" or
// "printKotDialog", "closeButton", "printButton".
class PrintReceiptDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose {
        Receipt,
        KitchenTickets
    };

    explicit PrintReceiptDialog(QWidget *parent = nullptr, Purpose purpose = Purpose::Receipt);

    // The receipt's reprint, opened over `parent` and deleted once closed:
    // PRINT runs `print`; "Select A4 Printer ..." runs `chooseA4` and then
    // `dropped`, and so does CLOSE without it; none of them once `context` is gone.
    static PrintReceiptDialog *askReprint(QWidget *parent, QObject *context, const std::function<void()> &print,
                                          const std::function<void()> &chooseA4, const std::function<void()> &dropped);

Q_SIGNALS:
    void closeChosen();
    void printChosen();
    // "Select A4 Printer ..." (receipt dialogs only); the dialog has closed.
    void selectA4PrinterChosen();

protected:
    void reject() override;
};
