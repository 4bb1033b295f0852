#include "ui/sales_records/sales_list.h"

#include "core/global/global_values.h"
#include "core/start/startup_loader.h"
#include "core/utilities/debug_log.h"
#include "ui/sales_records/sales_cell_delegate.h"
#include "ui/sales_records/sales_list_parts.h"
#include "ui/sales_records/sales_list_table_model.h"
#include "ui/sales_records/sold_items_columns.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

using Column = SoldItems::Column;
using SalesListParts::pixelFont;

namespace {

// The calculator of the search field: a body with a display and keys.
QIcon calculatorIcon(const QColor &colour)
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(24, 24) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.fillPath(body, colour);
        // The display and the keys are cut out: the colour of the cut does not matter.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRectF(7.5, 5, 9, 4), colour);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                p.fillRect(QRectF(7.5 + col * 3.3, 11 + row * 3.3, 2.2, 2.2), colour);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Turning lines while the sales load.
class LoadingSpinner : public QWidget {
public:
    explicit LoadingSpinner(QWidget *parent = nullptr) : QWidget(parent), m_timer(new QTimer(this))
    {
        setObjectName(QStringLiteral("loadingSpinner"));
        m_timer->setInterval(80);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer->start(); }
    void hideEvent(QHideEvent *) override { m_timer->stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(rect().center());
        for (int i = 0; i < 12; ++i) {
            QColor colour = Theme::Colour::primary;
            colour.setAlphaF(0.15 + 0.85 * ((i + 12 - m_step) % 12) / 11.0);
            p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -12), QPointF(0, -22));
            p.rotate(30);
        }
    }

private:
    QTimer *m_timer;
    int m_step = 0;
};

} // namespace

SalesList::SalesList(std::function<void()> openSalesReport, SoldItems::Clock clock, QWidget *parent)
    : QWidget(parent),
      m_openSalesReport(std::move(openSalesReport)),
      m_items(!appData().lists.users.isEmpty(), std::move(clock))
{
    setObjectName(QStringLiteral("salesList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::SalesRecords::salesList());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    // The strip keeps its height whether the bar runs or not.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);
    m_progress = new QProgressBar(progressStrip);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    auto *stripLayout = new QVBoxLayout(progressStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progress);

    m_pressTimer = new QTimer(this);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(longPressMs);
    connect(m_pressTimer, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        longPressRowHeader();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(progressStrip);
    layout->addWidget(_title());
    layout->addWidget(_searchField());
    layout->addWidget(_middleContent(), 1);
    layout->addWidget(_bottomContent());

    showChip();
    showTotals();
    setBusy(true);

    _getUsers();
    loadSales();
}

SalesList::~SalesList()
{
    AppData &data = appData();
    data.lists.sales.clear();
    data.lists.filteredSales.clear();
    data.lists.selectedSales.clear();
}

QPushButton *SalesList::periodChip(int index) const
{
    return m_chips.value(index);
}

QWidget *SalesList::_title()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(SoldItems::titleText().text(), bar);
    title->setObjectName(QStringLiteral("screenTitle"));

    m_chipGroup = new QButtonGroup(this);
    m_chipGroup->setExclusive(true);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    const QList<SoldItems::PeriodChip> &periods = m_items.periodChips();
    for (int i = 0; i < periods.size(); ++i) {
        auto *chip = new QPushButton(periods.at(i).label.text(), bar);
        chip->setObjectName(QStringLiteral("periodChip%1").arg(i));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::NoFocus);
        m_chipGroup->addButton(chip, i);
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    connect(m_chipGroup, &QButtonGroup::idClicked, this, &SalesList::tapPeriodChip);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addLayout(chips);
    return bar;
}

QWidget *SalesList::_searchField()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("searchRow"));
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(SoldItems::searchHint().text());
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_calculator = m_searchField->addAction(calculatorIcon(Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_calculator->setObjectName(QStringLiteral("calculatorButton"));
    connect(m_calculator, &QAction::triggered, this, &SalesList::calculateSearch);
    // Only the user's changes search; texts put there by chips and taps do not.
    connect(m_searchField, &QLineEdit::textEdited, this, &SalesList::onTyped);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

QWidget *SalesList::_middleContent()
{
    m_middle = new QStackedWidget(this);
    m_middle->setObjectName(QStringLiteral("middleContent"));

    m_table = new DataTable(m_middle);
    m_table->setObjectName(QStringLiteral("salesTable"));
    m_model = new SalesListTableModel(&m_items, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(SoldItems::cornerText());
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    for (int c = 0; c < SoldItems::columnCount; ++c)
        m_table->setColumnWidthFor(c, SoldItemsColumns::width(Column(c)));
    m_table->setCellsActivateRows(false);
    connect(m_table, &DataTable::cellClicked, this, [this](int row, int column) {
        if (column == int(Column::InvoiceNo))
            tapInvoiceCell(row);
        else if (column == int(Column::Date))
            tapDateCell(row);
    });
    // Taps and long presses on the row headers are told apart here.
    m_table->rowHeaders()->viewport()->installEventFilter(this);

    auto *spinnerPage = new QWidget(m_middle);
    spinnerPage->setObjectName(QStringLiteral("spinnerPage"));
    auto *spinner = new LoadingSpinner(spinnerPage);
    spinner->setFixedSize(56, 56);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);

    m_middle->addWidget(m_table);
    m_middle->addWidget(spinnerPage);
    return m_middle;
}

QWidget *SalesList::_bottomContent()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Theme::SalesRecords::totalsStrip());

    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("totalsTable"));
    auto *grid = new QGridLayout(totals);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    for (int c = 0; c < SoldItems::totalColumnCount; ++c) {
        const auto column = SoldItems::TotalColumn(c);
        // The money columns line their figures up at the end; SALES does not.
        const Qt::Alignment align = column == SoldItems::TotalColumn::Sales ? Qt::AlignLeading | Qt::AlignVCenter
                                                                            : Qt::AlignTrailing | Qt::AlignVCenter;
        auto *label = new QLabel(SoldItems::totalLabel(column).text(), totals);
        label->setObjectName(QStringLiteral("totalLabel%1").arg(c));
        label->setFont(pixelFont(Theme::TextSize::note, true));
        label->setAlignment(align);
        auto *value = new QLabel(totals);
        value->setObjectName(QStringLiteral("totalValue%1").arg(c));
        value->setFont(pixelFont(Theme::TextSize::body));
        value->setAlignment(align);
        grid->addWidget(label, 0, c);
        grid->addWidget(value, 1, c);
        m_totalValues.append(value);
    }

    // At the window's least width the eight columns still fit, so they
    // never need to scroll; they keep to the end of the strip.
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addStretch(1);
    layout->addSpacing(10);
    layout->addWidget(totals);
    return strip;
}

void SalesList::_getUsers()
{
    const Status status = StartupLoader::_getUsers();
    if (!status)
        DebugLog::write(QStringLiteral("_getUsers error: ") + status.error());
}

void SalesList::loadSales()
{
    QTimer::singleShot(loadDelayMs, this, &SalesList::fetchSales);
}

void SalesList::fetchSales()
{
    auto stored = SoldItems::readStoredText();
    if (!stored) {
        loadFailed(stored.error());
        return;
    }
    // A long history is parsed away from the window; the result comes back
    // only while the screen still exists.
    const QPointer<SalesList> self(this);
    std::optional<QString> text = stored.value();
    QThreadPool::globalInstance()->start([self, text = std::move(text)] {
        auto parsed = std::make_shared<Result<SoldItems::Loaded>>(SoldItems::parseStoredText(text));
        QMetaObject::invokeMethod(
            qApp,
            [self, parsed] {
                if (!self)
                    return;
                if (!*parsed)
                    self->loadFailed(parsed->error());
                else
                    self->adoptLoaded(std::move(parsed->value()));
            },
            Qt::QueuedConnection);
    });
}

void SalesList::adoptLoaded(SoldItems::Loaded parsed)
{
    m_items.adopt(std::move(parsed));
    AppData &data = appData();
    data.lists.sales = m_items.lines();
    data.lists.selectedSales.clear();
    m_searchField->setText(m_items.searchText());
    showFilter();
    setBusy(false);
    Q_EMIT loaded();
}

void SalesList::loadFailed(const QString &message)
{
    DebugLog::write(QStringLiteral("fetchSales error: ") + message);
    Toast::show(this, tr("SALES COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs, Toast::Place::Bottom);
    setBusy(false);
    Q_EMIT loaded();
}

void SalesList::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    m_middle->setCurrentIndex(busy ? 1 : 0);
}

void SalesList::onTyped(const QString &text)
{
    m_items.typedSearch(text);
    showFilter();
}

void SalesList::tapPeriodChip(int index)
{
    const QString text = m_items.selectPeriod(index, appData().session.shiftId);
    m_searchField->setText(text);
    showFilter();
}

void SalesList::tapInvoiceCell(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_searchField->setText(m_items.openInvoice(row));
    showFilter();
}

void SalesList::tapDateCell(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_searchField->setText(m_items.showDay(row));
    showFilter();
}

void SalesList::tapRowHeader(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_items.toggleRow(row);
    m_model->selectionChanged();
    m_hadSelection = m_items.hasSelection();
    Q_EMIT selectionChanged();
}

void SalesList::longPressRowHeader()
{
    m_items.toggleInvoice();
    m_model->selectionChanged();
    m_hadSelection = m_items.hasSelection();
    Q_EMIT selectionChanged();
}

void SalesList::calculateSearch()
{
    // The keyboard leaves the field, so the table's totals read as final.
    m_searchField->clearFocus();
    m_items.calculateTotals();
    showTotals();
}

void SalesList::showFilter()
{
    m_model->reload();
    m_table->scrollToTop();
    showChip();
    showTotals();
    // Every filter drops the selection; say so only when there was one.
    const bool hasSelection = m_items.hasSelection();
    if (hasSelection != m_hadSelection) {
        m_hadSelection = hasSelection;
        Q_EMIT selectionChanged();
    }
}

void SalesList::showChip()
{
    const int selected = m_items.selectedPeriod();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == selected);
}

void SalesList::showTotals()
{
    const SoldItems::Totals &totals = m_items.totals();
    for (int c = 0; c < m_totalValues.size(); ++c)
        m_totalValues.at(c)->setText(SoldItems::totalText(totals, SoldItems::TotalColumn(c)));
}

bool SalesList::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_table || watched != m_table->rowHeaders()->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        m_pressedRow = m_table->rowHeaders()->logicalIndexAt(mouse->position().toPoint());
        m_longPressed = false;
        if (m_pressedRow >= 0)
            m_pressTimer->start();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        const bool wasHeld = m_pressTimer->isActive();
        m_pressTimer->stop();
        const int row = m_table->rowHeaders()->logicalIndexAt(mouse->position().toPoint());
        if (wasHeld && !m_longPressed && row >= 0 && row == m_pressedRow)
            tapRowHeader(row);
        m_pressedRow = -1;
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
