/*
 * Builds the small modal print prompt used for receipts and for kitchen tickets. Only the receipt
 * version gets a third "Select A4 Printer ..." button. Each button closes the dialog first and
 * then emits its own signal. Close and Escape both go through the overridden reject, which emits
 * closeChosen. askReprint connects these signals to caller callbacks under a context object.
 */
#include "ui/printing/print_receipt_dialog.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/printing_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives both icon buttons one look: a 26-pixel icon on a fixed 110 by 44 button.
QPushButton *styledIconButton(const QString &name, AppIcon icon, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, Theme::Colour::onPrimary, 26));
    button->setIconSize(QSize(26, 26));
    button->setFixedSize(110, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

} // namespace

PrintReceiptDialog::PrintReceiptDialog(QWidget *parent, Purpose purpose) : QDialog(parent)
{
    // The purpose picks the object name, the title, the print icon, and whether the A4 button is
    // added.
    const bool kitchen = purpose == Purpose::KitchenTickets;
    setObjectName(kitchen ? QStringLiteral("printKotDialog") : QStringLiteral("printReceiptDialog"));
    setModal(true);
    setWindowTitle(kitchen ? tr("PRINT THE LAST KOT AGAIN?") : tr("PRINT RECEIPT"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Printing::dialogBackground(objectName()));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("      ") + windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(Theme::Printing::dialogTitle());
    column->addWidget(title);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    auto *close =
        styledIconButton(QStringLiteral("closeButton"), AppIcon::Close, Theme::Printing::closeIconButton(), this);
    auto *print = styledIconButton(QStringLiteral("printButton"), kitchen ? AppIcon::Menu : AppIcon::Printer,
                                   Theme::Printing::printIconButton(), this);
    row->addWidget(close);
    row->addWidget(print);
    row->addStretch();
    column->addLayout(row);
    if (!kitchen) {
        auto *a4 = new QPushButton(tr("Select A4 Printer ..."), this);
        a4->setObjectName(QStringLiteral("selectA4PrinterButton"));
        a4->setFixedWidth(230);
        a4->setCursor(Qt::PointingHandCursor);
        a4->setStyleSheet(Theme::Printing::selectA4PrinterButton());
        column->addSpacing(10);
        column->addWidget(a4, 0, Qt::AlignHCenter);
        connect(a4, &QPushButton::clicked, this, [this] {
            // Closed before the signal, so the printer list the receiver opens is not stacked
            // under this dialog.
            accept();
            Q_EMIT selectA4PrinterChosen();
        });
    }
    // The width is 275 plus the left margin taken twice, so with margins of 9 it is 293.
    setFixedWidth(275 + 2 * column->contentsMargins().left());

    // Close runs the overridden reject, so it emits closeChosen just as Escape does.
    connect(close, &QPushButton::clicked, this, &PrintReceiptDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT printChosen();
    });
}

void PrintReceiptDialog::reject()
{
    // accept does not pass through here, so Print and the A4 choice never emit closeChosen.
    QDialog::reject();
    Q_EMIT closeChosen();
}

PrintReceiptDialog *PrintReceiptDialog::askReprint(QWidget *parent, QObject *context,
                                                   const std::function<void()> &print,
                                                   const std::function<void()> &chooseA4,
                                                   const std::function<void()> &dropped)
{
    auto *dialog = new PrintReceiptDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With `context` as receiver, each callback is dropped once that object is destroyed.
    connect(dialog, &PrintReceiptDialog::printChosen, context, print);
    connect(dialog, &PrintReceiptDialog::selectA4PrinterChosen, context, [chooseA4, dropped] {
        chooseA4();
        // The A4 choice closes the dialog without printing through it, so `dropped` also runs,
        // after `chooseA4`.
        dropped();
    });
    connect(dialog, &PrintReceiptDialog::closeChosen, context, dropped);
    dialog->open();
    return dialog;
}
