#include "ui/settings/printer_list.h"

#include "ui/theme/global_colors.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/printer_lookup.h"
#include "core/settings/printer_selection.h"
#include "ui/l10n/app_localizations.h"
#include "documents/printing/printing_service.h"
#include "core/utilities/debug_log.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/toast.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString fileSystemError()
{
    return PrinterList::tr("Something went wrong with the file system");
}

enum class Glyph { Print, Refresh, Check };

QPixmap drawGlyph(Glyph glyph, const QColor &colour, int size)
{
    constexpr qreal ratio = 2.0;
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
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            QColor dot = GlobalColors::primary;
            dot.setAlphaF(0.15 + 0.85 * (((i - m_step + 12) % 12) / 11.0));
            p.setBrush(dot);
            p.save();
            p.rotate(i * 30.0);
            p.drawEllipse(QPointF(0, -19), 3.5, 3.5);
            p.restore();
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

QPushButton *dialogButton(const QString &text, const char *name, bool danger, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    if (danger) {
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: %1; color: white; font-weight: bold; border: none;"
            " border-radius: 4px; padding: 4px 16px; }"
            "QPushButton:disabled { background-color: #e0e0e0; color: #9e9e9e; }")
                                  .arg(GlobalColors::css(GlobalColors::red)));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                             " padding: 4px 12px; font-weight: 600; }")
                                  .arg(GlobalColors::css(GlobalColors::primary)));
    }
    return button;
}

QLabel *dialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;")
                             .arg(GlobalColors::css(GlobalColors::primary)));
    return title;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #bdbdbd;"));
    return line;
}

// Round tick boxes of the paper choice.
const QString roundTick = QStringLiteral(
    "QCheckBox { font-size: 15px; spacing: 8px; }"
    "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 10px; border: 2px solid %1; background: white; }"
    "QCheckBox::indicator:checked { background: %1; }");

} // namespace

// ---------------------------------------------------------------------------

MarginDialog::MarginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("marginDialog"));
    setModal(true);
    setWindowTitle(tr("SET MARGIN (mm)"));
    setStyleSheet(QStringLiteral("QDialog#marginDialog { background-color: %1; }")
                      .arg(GlobalColors::css(GlobalColors::lightGreen)));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dialogTitle(tr("SET MARGIN (mm)"), this));
    layout->addWidget(divider(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const char *names[4] = {"marginLeftField", "marginRightField", "marginTopField", "marginBottomField"};
    const QString labels[4] = {tr("Left margin"), tr("Right margin"),
                               tr("Top margin"), tr("Bottom margin")};
    const double current[4] = {appData().marginLeft, appData().marginRight, appData().marginTop,
                               appData().marginBottom};
    for (int side = 0; side < 4; ++side) {
        const int row = (side / 2) * 2;
        const int column = side % 2;
        auto *label = new QLabel(labels[side], this);
        grid->addWidget(label, row, column);
        auto *edit = new PatternLineEdit(AppData::amountPattern4, PatternLineEdit::Mode::WholeText, this);
        edit->setObjectName(QString::fromLatin1(names[side]));
        edit->setAlignment(Qt::AlignCenter);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setText(PrinterSelection::marginText(current[side]));
        // Enter only redraws; the dialog closes by its buttons.
        connect(edit, &QLineEdit::returnPressed, this, [this] { update(); });
        label->setBuddy(edit);
        grid->addWidget(edit, row + 1, column);
        m_fields[side] = edit;
    }
    layout->addLayout(grid);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = dialogButton(tr("CANCEL"), "marginCancelButton", false, this);
    QPushButton *doneButton = dialogButton(tr("DONE"), "marginDoneButton", true, this);
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Closes first: the paper-size dialog is back at once, the writes follow.
    connect(doneButton, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        _updateMargins();
    });
    actions->addWidget(cancel);
    actions->addWidget(doneButton);
    layout->addLayout(actions);
}

void MarginDialog::_updateMargins()
{
    const auto margins = PrinterSelection::parseMargins(m_fields[Left]->text(), m_fields[Right]->text(),
                                                        m_fields[Top]->text(), m_fields[Bottom]->text());
    if (!margins)
        return;
    if (const Status stored = PrinterSelection::storeMargins(*margins); !stored) {
        DebugLog::write(QStringLiteral("Printer list: ") + stored.error());
        Q_EMIT storeFailed(stored.error());
    }
}

// ---------------------------------------------------------------------------

PaperSizeDialog::PaperSizeDialog(int position, const QString &name, QWidget *parent)
    : QDialog(parent), m_position(position), m_name(name)
{
    setObjectName(QStringLiteral("paperSizeDialog"));
    setModal(true);
    setWindowTitle(tr("SELECT PAPER SIZE"));
    setStyleSheet(QStringLiteral("QDialog#paperSizeDialog { background-color: %1; }")
                      .arg(GlobalColors::css(GlobalColors::lightGreen)));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dialogTitle(tr("SELECT PAPER SIZE"), this));
    layout->addWidget(divider(this));

    auto *ticks = new QWidget(this);
    ticks->setMinimumWidth(300);
    auto *tickRow = new QHBoxLayout(ticks);
    tickRow->setContentsMargins(0, 8, 0, 8);
    m_a4Box = new QCheckBox(tr("A4 Paper"), ticks);
    m_a4Box->setObjectName(QStringLiteral("a4Tick"));
    m_rollBox = new QCheckBox(tr("80MM Roll"), ticks);
    m_rollBox->setObjectName(QStringLiteral("rollTick"));
    for (QCheckBox *box : {m_a4Box, m_rollBox})
        box->setStyleSheet(roundTick.arg(GlobalColors::css(GlobalColors::primary)));
    tickRow->addWidget(m_a4Box);
    tickRow->addSpacing(20);
    tickRow->addWidget(m_rollBox);
    tickRow->addStretch(1);
    connect(m_a4Box, &QCheckBox::clicked, this, [this] { _tick(true); });
    connect(m_rollBox, &QCheckBox::clicked, this, [this] { _tick(false); });
    layout->addWidget(ticks);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_setMargin = dialogButton(tr("SET MARGIN"), "setMarginButton", false, this);
    QPushButton *cancel = dialogButton(tr("CANCEL"), "cancelButton", false, this);
    m_done = dialogButton(tr("DONE"), "doneButton", true, this);
    connect(m_setMargin, &QPushButton::clicked, this, [this] {
        auto *margins = new MarginDialog(this);
        margins->setAttribute(Qt::WA_DeleteOnClose);
        connect(margins, &MarginDialog::storeFailed, this, &PaperSizeDialog::marginStoreFailed);
        margins->open();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (!m_choiceMade)
            return;
        const bool roll = m_roll;
        done(QDialog::Accepted);
        Q_EMIT chosen(m_position, m_name, roll);
    });
    actions->addWidget(m_setMargin);
    actions->addWidget(cancel);
    actions->addWidget(m_done);
    layout->addLayout(actions);
    _refresh();
}

void PaperSizeDialog::_tick(bool a4)
{
    bool &mine = a4 ? m_a4 : m_roll;
    bool &other = a4 ? m_roll : m_a4;
    mine = !mine;
    if (mine)
        other = false;
    m_choiceMade = m_a4 || m_roll;
    _refresh();
}

void PaperSizeDialog::_refresh()
{
    m_a4Box->setChecked(m_a4);
    m_rollBox->setChecked(m_roll);
    m_setMargin->setVisible(m_roll);
    m_done->setEnabled(m_choiceMade);
}

// ---------------------------------------------------------------------------

PrinterList::PrinterList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("printerList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PrinterList { background-color: %1; }").arg(GlobalColors::css(GlobalColors::scaffoldBg)));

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
    m_rows->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                         "QListWidget::item { border-bottom: 1px solid #cfd8dc; }"));
    connect(m_rows, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        _paperSizeDialog(m_rows->row(item));
    });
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
    strip->setStyleSheet(QStringLiteral("QWidget#statusStrip { background-color: %1; }")
                             .arg(GlobalColors::css(GlobalColors::accent)));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(16, 0, 16, 0);
    m_status = new QLabel(strip);
    m_status->setObjectName(QStringLiteral("deviceStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("font-size: 20px;"));
    m_refresh = new QToolButton(strip);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setFixedSize(56, 56);
    m_refresh->setIcon(QIcon(drawGlyph(Glyph::Refresh, Qt::white, 28)));
    m_refresh->setIconSize(QSize(28, 28));
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: 28px; }")
                                 .arg(GlobalColors::css(GlobalColors::greyGreen)));
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        const qsizetype before = globalPrinters().printerList.size();
        _getPrinters();
        _setDeviceStatus(_foundText(before));
    });
    stripLayout->addSpacing(56);
    stripLayout->addWidget(m_status, 1);
    stripLayout->addWidget(m_refresh);
    layout->addWidget(strip);

    // The saved printer is looked up at once in the printers known so far,
    // and again by name when the new listing arrives.
    if (const Status st = PrinterLookup::setPrinterIndex(); !st)
        DebugLog::write(QStringLiteral("Printer list: ") + st.error());
    _fillRows();
    _getPrinters();
}

void PrinterList::_title(QVBoxLayout *into)
{
    auto *title = new QLabel(tr("Select the Printer"), this);
    title->setObjectName(QStringLiteral("titleBar"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);
    title->setStyleSheet(QStringLiteral("QLabel#titleBar { color: %1; font-size: 18px; border: none;"
                                        " border-bottom: 1px solid #CFD8DC; }")
                             .arg(GlobalColors::css(GlobalColors::primary)));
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
    ++m_listings;
    // The listing runs once the loading animation has been drawn.
    QTimer::singleShot(0, this, &PrinterList::_listPrinters);
}

void PrinterList::_listPrinters()
{
    --m_listings;
    const auto listed = PrintingService::instance().listPrinters();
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
    if (m_listings > 0)
        return;
    m_isLoading = false;
    _setDeviceStatus(_foundText(listed->size()));
    _fillRows();
    m_body->setCurrentIndex(0);
}

void PrinterList::_fillRows()
{
    m_rows->clear();
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    for (int i = 0; i < printers.size(); ++i) {
        const PrinterInfo &printer = printers.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("printerRow%1").arg(i));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 8, 16, 8);
        rowLayout->setSpacing(16);

        auto *badge = new QLabel(row);
        badge->setObjectName(QStringLiteral("printerBadge"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        const QColor badgeColour = printer.isAvailable ? GlobalColors::primary : GlobalColors::accent;
        badge->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 20px;").arg(GlobalColors::css(badgeColour)));
        badge->setPixmap(drawGlyph(Glyph::Print, printer.isDefault ? GlobalColors::amberAccent : GlobalColors::white, 22));
        rowLayout->addWidget(badge);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(QString::number(i + 1) + QStringLiteral(" - ") + printer.name.toUpper(), row);
        title->setObjectName(QStringLiteral("printerTitle"));
        title->setStyleSheet(QStringLiteral("font-size: 16px;"));
        QString second = printer.url;
        if (!printer.location.isEmpty())
            second += QLatin1Char('\n') + printer.location;
        auto *subtitle = new QLabel(second, row);
        subtitle->setObjectName(QStringLiteral("printerSubtitle"));
        subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #616161;"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);

        auto *check = new QLabel(row);
        check->setObjectName(QStringLiteral("printerCheck"));
        check->setFixedSize(28, 28);
        if (i == globalPrinters().receiptPrinterIndex)
            check->setPixmap(drawGlyph(Glyph::Check, GlobalColors::green, 26));
        check->setProperty("checked", i == globalPrinters().receiptPrinterIndex);
        rowLayout->addWidget(check);

        auto *item = new QListWidgetItem(m_rows);
        item->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(item, row);
    }
}

PaperSizeDialog *PrinterList::_paperSizeDialog(int position)
{
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    if (position < 0 || position >= printers.size())
        return nullptr;
    auto *dialog = new PaperSizeDialog(position, printers.at(position).name, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PaperSizeDialog::chosen, this, &PrinterList::_onSelectDevice);
    connect(dialog, &PaperSizeDialog::marginStoreFailed, this, [this] { Toast::error(this, fileSystemError()); });
    dialog->open();
    return dialog;
}

void PrinterList::_onSelectDevice(int position, const QString &name, bool is80mm)
{
    const QList<PrinterInfo> &printers = globalPrinters().printerList;
    // A listing may have ended while the dialog was open: the choice is the printer, not the row.
    const int at = position < printers.size() && printers.at(position).name == name
        ? position
        : findPrinterByName(printers, name);
    const Status stored = at < 0 ? Status::failure(QStringLiteral("printer %1 is gone").arg(name))
                                 : PrinterSelection::selectReceiptPrinter(printers, at, is80mm);
    if (!stored) {
        DebugLog::write(QStringLiteral("Printer list: ") + stored.error());
        Toast::error(this, fileSystemError());
        return;
    }
    _setDeviceStatus(tr("Printer selected") + QStringLiteral(": ") + name);
    _fillRows();
}
