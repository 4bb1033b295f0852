/*
 * A screen that lists the known printers and lets one row be chosen as the receipt printer, along
 * with its paper size. The body is a stack: page 0 holds rows drawn from
 * globalPrinters().printerList, and page 1 shows a loading animation while PrinterListing answers.
 * Clicking a row opens a PaperSizeDialog, whose chosen signal leads to _onSelectDevice; that
 * stores the choice through PrinterSelection and redraws the rows. m_listings counts the listings
 * still awaited, so overlapping refreshes return to the rows only with the last answer.
 */
#include "ui/settings/printer_list.h"

#include "core/global/global_printer.h"
#include "core/settings/printer_lookup.h"
#include "core/settings/printer_selection.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/printer_listing.h"
#include "ui/settings/paper_size_dialog.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/settings_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One message serves every store failure on this screen; the detailed error goes only to the debug
// log.
QString printerFileSystemError()
{
    return PrinterList::tr("Something went wrong with the file system");
}

enum class Glyph {
    Print,
    Refresh,
    Check
};

QPixmap drawGlyph(Glyph glyph, const QColor &colour, int size)
{
    constexpr qreal ratio = 2.0;
    // Glyphs are drawn at twice the pixel size on a 24-unit grid. For example, size 28 gives a 56
    // by 56 pixmap scaled by 28/24.
    QPixmap pixmap(int(size * ratio), int(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Print:
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        p.setBrush(colour);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Glyph::Refresh: {
        // Qt takes these angles in sixteenths of a degree. The arc starts at 60 degrees and runs
        // 280, leaving an 80-degree gap where the arrow head sits.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(15.5, 3.5);
        head.lineTo(19.5, 6.5);
        head.lineTo(15, 9);
        p.drawPath(head);
        break;
    }
    case Glyph::Check:
        p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QList<QPointF>{{4, 12.5}, {9.5, 18}, {20, 6.5}});
        break;
    }
    p.end();
    return pixmap;
}

// Twelve dots around a circle, the brightest one turning once in 1200 ms.
class FadingCircle : public QWidget {
public:
    explicit FadingCircle(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loadingAnimation"));
        setFixedSize(50, 50);
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    // The timer runs only while the widget is shown, so a hidden loading page causes no repaints.
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            QColor dot = Theme::Colour::primary;
            // Alpha rises from 0.15 to 1.0 counting backwards from the current step. With m_step
            // at 3, dot 3 gets 0.15, dot 4 about 0.23 and dot 2 the full 1.0.
            dot.setAlphaF(0.15 + 0.85 * (((i - m_step + 12) % 12) / 11.0));
            p.setBrush(dot);
            p.save();
            p.rotate(i * 30.0);
            // Each dot sits 19 units from the centre after rotating by i times 30 degrees. 19 plus
            // the 3.5 radius stays inside the 25-unit half-width.
            p.drawEllipse(QPointF(0, -19), 3.5, 3.5);
            p.restore();
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

PrinterList::PrinterList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("printerList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Settings::printerList());
    // A scanner's code belongs in no printer setting, paper size or margin (their dialogs open from here).
    DesktopKeys::refuseScans(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    layout->addWidget(m_appBar);
    _title(layout);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("printerBody"));
    m_rows = new QListWidget(m_body);
    m_rows->setObjectName(QStringLiteral("printerRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setFocusPolicy(Qt::NoFocus);
    m_rows->setStyleSheet(Theme::Settings::printerRows());
    // The row number is the index into globalPrinters().printerList, because _fillRows adds one
    // item per printer in that order.
    connect(m_rows, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { _paperSizeDialog(m_rows->row(item)); });
    // Page order matters here: the rows are index 0 and the loading widget is index 1, the two
    // indices _getPrinters and _listPrinters switch between.
    m_body->addWidget(m_rows);
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new FadingCircle(loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    layout->addWidget(m_body, 1);

    // The status strip, with the refresh button at its end.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("statusStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(80);
    strip->setStyleSheet(Theme::Settings::statusStrip());
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(16, 0, 16, 0);
    m_status = new QLabel(strip);
    m_status->setObjectName(QStringLiteral("deviceStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(Theme::Settings::deviceStatus());
    m_refresh = new QToolButton(strip);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setFixedSize(56, 56);
    m_refresh->setIcon(QIcon(drawGlyph(Glyph::Refresh, Theme::Colour::onPrimary, 28)));
    m_refresh->setIconSize(QSize(28, 28));
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setStyleSheet(Theme::Settings::refreshButton());
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // The count is taken before the listing starts, so the status first shows how many
        // printers were known. A successful final answer later replaces it with the new count.
        const qsizetype before = globalPrinters().printerList.size();
        _getPrinters();
        _setDeviceStatus(_foundText(before));
    });
    // This balances the 56-pixel refresh button on the other side, so the status text sits centred
    // in the strip.
    stripLayout->addSpacing(56);
    stripLayout->addWidget(m_status, 1);
    stripLayout->addWidget(m_refresh);
    layout->addWidget(strip);

    // The saved printer is looked up at once in the printers known so far,
    // and again by name when the new listing arrives.
    if (const Status st = PrinterLookup::setPrinterIndex(); !st)
        DebugLog::write(QStringLiteral("Printer list: ") + st.error());
    // Rows for the printers already known are drawn now. The fresh listing then switches to the
    // loading page until it answers.
    _fillRows();
    _getPrinters();
}

void PrinterList::_title(QVBoxLayout *into)
{
    auto *title = new QLabel(tr("Select the Printer"), this);
    title->setObjectName(QStringLiteral("titleBar"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);
    title->setStyleSheet(Theme::Settings::printerTitleBar());
    into->addWidget(title);
}

QString PrinterList::deviceStatus() const
{
    return m_status->text();
}

QString PrinterList::_foundText(qsizetype count) const
{
    return QString::number(count) + QLatin1Char(' ') + tr("Device(s) found");
}

void PrinterList::_setDeviceStatus(const QString &text)
{
    m_status->setText(text);
}

void PrinterList::_getPrinters()
{
    m_isLoading = true;
    m_body->setCurrentIndex(1);
    // Each call adds one awaited listing; _listPrinters takes it off again whether the listing
    // succeeded or failed.
    ++m_listings;
    // The loading animation runs while the service answers.
    PrinterListing::list(this, [this](const Result<QList<PrinterInfo>> &listed) { _listPrinters(listed); });
}

void PrinterList::_listPrinters(const Result<QList<PrinterInfo>> &listed)
{
    --m_listings;
    if (!listed.ok()) {
        // The animation stays until a refresh succeeds.
        DebugLog::write(QStringLiteral("Printer list: ") + listed.error());
        return;
    }
    if (const Status st = PrinterLookup::getAvailablePrinter(listed.value()); !st)
        DebugLog::write(QStringLiteral("Printer list: ") + st.error());
    QStringList names;
    for (const PrinterInfo &printer : listed.value())
        names << printer.name;
    DebugLog::write(QStringLiteral("Printers: ") + names.join(QStringLiteral(", ")));
    // Example: two quick refreshes leave m_listings at 2. The first answer brings it to 1 and
    // stops here, and only the second answer shows the rows.
    if (m_listings > 0)
        return;
    m_isLoading = false;
    // The count shown comes from this listing, while the rows are drawn from
    // globalPrinters().printerList.
    _setDeviceStatus(_foundText(listed->size()));
    _fillRows();
    m_body->setCurrentIndex(0);
}

void PrinterList::_fillRows()
{
    // The list is rebuilt from scratch on every call, so the rows and their object names
    // printerRow0, printerRow1 and so on follow the current list order.
    m_rows->clear();
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    for (int i = 0; i < printers.size(); ++i) {
        const PrinterInfo &printer = printers.at(i);
        // The row is created without a parent; setItemWidget below hands it to the list.
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("printerRow%1").arg(i));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 8, 16, 8);
        rowLayout->setSpacing(16);

        auto *badge = new QLabel(row);
        badge->setObjectName(QStringLiteral("printerBadge"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        // The badge style follows isAvailable, and the glyph takes the warning colour for the
        // default printer.
        badge->setStyleSheet(Theme::Settings::printerBadge(printer.isAvailable));
        badge->setPixmap(
            drawGlyph(Glyph::Print, printer.isDefault ? Theme::Colour::warning : Theme::Colour::onPrimary, 22));
        rowLayout->addWidget(badge);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Rows are numbered from 1: index 0 reads "1 - " followed by the upper-cased name.
        auto *title = new QLabel(QString::number(i + 1) + QStringLiteral(" - ") + printer.name.toUpper(), row);
        title->setObjectName(QStringLiteral("printerTitle"));
        title->setStyleSheet(Theme::Settings::printerTitle());
        QString second = printer.url;
        if (!printer.location.isEmpty())
            second += QLatin1Char('\n') + printer.location;
        auto *subtitle = new QLabel(second, row);
        subtitle->setObjectName(QStringLiteral("printerSubtitle"));
        subtitle->setStyleSheet(Theme::Settings::printerSubtitle());
        texts->addWidget(title);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);

        auto *check = new QLabel(row);
        check->setObjectName(QStringLiteral("printerCheck"));
        check->setFixedSize(28, 28);
        // Only the row at receiptPrinterIndex gets the check glyph; the checked property records
        // the same test on every row.
        if (i == globalPrinters().receiptPrinterIndex)
            check->setPixmap(drawGlyph(Glyph::Check, Theme::Colour::inStock, 26));
        check->setProperty("checked", i == globalPrinters().receiptPrinterIndex);
        rowLayout->addWidget(check);

        auto *item = new QListWidgetItem(m_rows);
        // The item takes the row's size hint so the list leaves room for the whole row.
        item->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(item, row);
    }
}

PaperSizeDialog *PrinterList::_paperSizeDialog(int position)
{
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    // A row index outside the current list opens nothing and returns nullptr.
    if (position < 0 || position >= printers.size())
        return nullptr;
    auto *dialog = new PaperSizeDialog(position, printers.at(position).name, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PaperSizeDialog::chosen, this, &PrinterList::_onSelectDevice);
    // A failed margin store inside the dialog shows up here as the generic error toast.
    connect(dialog, &PaperSizeDialog::marginStoreFailed, this,
            [this] { Toast::error(this, printerFileSystemError()); });
    dialog->open();
    return dialog;
}

void PrinterList::_onSelectDevice(int position, const QString &name, bool is80mm)
{
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    // A listing may have ended while the dialog was open: the choice is the printer, not the row.
    const int at =
        position < printers.size() && printers.at(position).name == name ? position : findPrinterByName(printers, name);
    // Example: a dialog opened on row 2 whose printer has since moved to row 0 fails the name test
    // above, and the lookup by name finds it at 0. A printer no longer listed gives a negative
    // index and this failure.
    const Status stored = at < 0 ? Status::failure(QStringLiteral("printer %1 is gone").arg(name))
                                 : PrinterSelection::selectReceiptPrinter(printers, at, is80mm);
    // A failure is logged in detail but shown only as the generic message; the status and rows
    // stay as they were.
    if (!stored) {
        DebugLog::write(QStringLiteral("Printer list: ") + stored.error());
        Toast::error(this, printerFileSystemError());
        return;
    }
    _setDeviceStatus(tr("Printer selected") + QStringLiteral(": ") + name);
    // The rows are redrawn so the check mark follows receiptPrinterIndex as it now stands.
    _fillRows();
}
