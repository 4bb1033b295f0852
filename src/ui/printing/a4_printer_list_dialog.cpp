/*
 * Builds the popup for picking the printer of one A4 invoice and opens it over a sale screen. The
 * constructor lays out one row per entry of globalPrinters().printerList, each with a round badge,
 * a numbered name and an address. A click on a row reports that row's index and accepts the
 * dialog. printerListDialog deletes the dialog once it closes and turns the chosen index into
 * A4InvoiceJob::printOn with the screen's hooks.
 */
#include "ui/printing/a4_printer_list_dialog.h"

#include "core/global/global_printer.h"
#include "documents/printing/a4_invoice_job.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/printing_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The round badge of a printer: primary when available, accent when not; the
// icon amber for the system's default printer.
QPixmap printerBadge(const PrinterInfo &printer)
{
    // Filled transparent, so only the circle drawn below shows and the corners stay see-through.
    QPixmap badge(50, 50);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(printer.isAvailable ? Theme::Colour::primary : Theme::Colour::accent);
    painter.drawEllipse(QRectF(0, 0, 50, 50));
    // A 30-pixel icon at offset 10 centres it in the 50-pixel circle: 10 + 30 + 10 = 50.
    painter.drawPixmap(
        10, 10, appPixmap(AppIcon::Printer, printer.isDefault ? Theme::Colour::warning : Theme::Colour::onPrimary, 30));
    painter.end();
    return badge;
}

QWidget *printerEntry(const PrinterInfo &printer, int position, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(20, 5, 20, 5);
    row->setSpacing(12);
    auto *badge = new QLabel(entry);
    badge->setObjectName(QStringLiteral("printerBadge"));
    badge->setPixmap(printerBadge(printer));
    badge->setFixedSize(50, 50);
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Numbered from one, so position 0 reads "1 - " and the upper-cased name.
    auto *title = new QLabel(QString::number(position + 1) + QStringLiteral(" - ") + printer.name.toUpper(), entry);
    title->setObjectName(QStringLiteral("printerTitle"));
    title->setStyleSheet(Theme::Printing::printerTitle());
    title->setWordWrap(false);
    title->setTextFormat(Qt::PlainText);
    // One line at most: the name is elided, never wrapped.
    title->setMinimumWidth(1);
    // With an ignored horizontal hint, a long name does not widen the row past the list's fixed
    // width of 350.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    // Without a location the address stands alone.
    QString subtitle = printer.url;
    if (!printer.location.isEmpty())
        subtitle += QLatin1Char('\n') + printer.location;
    auto *sub = new QLabel(subtitle, entry);
    sub->setObjectName(QStringLiteral("printerSubtitle"));
    sub->setTextFormat(Qt::PlainText);
    sub->setStyleSheet(Theme::Printing::printerSubtitle());
    texts->addWidget(sub);
    // Stretch 1 gives the two texts all the width left beside the badge.
    row->addLayout(texts, 1);
    return entry;
}

} // namespace

A4PrinterListDialog::A4PrinterListDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("a4PrinterListDialog"));
    // A popup closes at a click outside it; still modal while it stands.
    setWindowFlags(windowFlags() | Qt::Popup);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Printing::dialogBackground(objectName()));
    setWindowTitle(tr("PRINT RECEIPT"));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("      ") + windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(Theme::Printing::dialogTitle());
    column->addWidget(title);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("printerList"));
    m_list->setFixedWidth(350);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(Theme::Printing::printerList());
    // A copy taken once, so printers listed after the dialog opens do not appear in it.
    const QList<PrinterInfo> printers = globalPrinters().printerList;
    for (int i = 0; i < printers.size(); ++i) {
        auto *item = new QListWidgetItem(m_list);
        QWidget *entry = printerEntry(printers[i], i, m_list);
        // Width 350 matches the list's fixed width, and the height is the entry's own, so rows are
        // never cropped.
        item->setSizeHint(QSize(350, entry->sizeHint().height()));
        m_list->setItemWidget(item, entry);
    }
    // As tall as its entries, up to 350; it scrolls beyond that.
    int entriesHeight = 2 * m_list->frameWidth();
    for (int i = 0; i < m_list->count(); ++i)
        entriesHeight += m_list->item(i)->sizeHint().height();
    // For example, with a frame of 1 and three entries of 60, 2 + 180 = 182. With no printers the
    // height is 40, so the empty list still shows. Eight entries of 60 give 482, which is capped
    // at 350.
    m_list->setFixedHeight(std::min(350, std::max(entriesHeight, 40)));
    column->addWidget(m_list);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 5, 10);
    actions->addStretch();
    auto *cancel = new QPushButton(tr("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(Theme::Printing::textButton());
    actions->addWidget(cancel);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The row is read before accept, and the signal is sent after it, so receivers find the
        // dialog already closed.
        const int index = m_list->row(item);
        accept();
        Q_EMIT printerChosen(index);
    });
}

A4PrinterListDialog *printerListDialog(QWidget *screen, ReceiptScreenHooks hooks)
{
    auto *dialog = new A4PrinterListDialog(screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Held by QPointer, so a screen deleted before the click reaches the job as null rather than
    // as a dangling pointer.
    QPointer<QWidget> target(screen);
    // The dialog is the context, so the connection goes away with it.
    QObject::connect(dialog, &A4PrinterListDialog::printerChosen, dialog,
                     [target, hooks](int index) { A4InvoiceJob::printOn(target, hooks, index); });
    // open() returns at once, and the choice arrives only through printerChosen.
    dialog->open();
    return dialog;
}
