#include "ui/sales_records/sales_list.h"

#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "core/start/startup_loader.h"
#include "ui/l10n/app_localizations.h"
#include "core/utilities/debug_log.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QFrame>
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
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Column = SoldItems::Column;

constexpr int cellPadding = 5;
constexpr int iconSide = 20;

QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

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
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRectF(7.5, 5, 9, 4), Qt::black);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                p.fillRect(QRectF(7.5 + col * 3.3, 11 + row * 3.3, 2.2, 2.2), Qt::black);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A rounded square, ticked or empty.
QPixmap checkBoxPixmap(bool ticked, qreal dpr)
{
    QPixmap pixmap(QSize(iconSide, iconSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2.5, 2.5, 15, 15);
    if (ticked) {
        QPainterPath square;
        square.addRoundedRect(box, 2.5, 2.5);
        p.fillPath(square, GlobalColors::primary);
        p.setPen(QPen(GlobalColors::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(5.8, 10.2);
        tick.lineTo(8.6, 13);
        tick.lineTo(14.4, 7.2);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(GlobalColors::primary, 1.8));
        p.setBrush(GlobalColors::white);
        p.drawRoundedRect(box, 2.5, 2.5);
    }
    return pixmap;
}

// Paints every data cell: a space of 5 at both ends, centred text (the ITEM
// column from its start), and the invoice cell's receipt above its number.
class SalesCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.state &= ~QStyle::State_HasFocus;
        const QString text = opt.text;
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        painter->save();
        // Dates, numbers and Latin names read left to right in either layout;
        // the direction of each text follows its own letters.
        painter->setLayoutDirection(Qt::LayoutDirectionAuto);
        const QRect inner = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        painter->setPen(GlobalColors::greyLight);
        if (index.column() == int(Column::InvoiceNo)) {
            const QIcon receipt = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            painter->setFont(pixelFont(12));
            const int textHeight = painter->fontMetrics().height();
            const int top = inner.top() + (inner.height() - iconSide - textHeight) / 2;
            receipt.paint(painter, QRect(inner.left() + (inner.width() - iconSide) / 2, top, iconSide, iconSide));
            const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
            painter->drawText(QRect(inner.left(), top + iconSide, inner.width(), textHeight), Qt::AlignCenter,
                              shown);
        } else {
            painter->setFont(opt.font);
            const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            const Qt::Alignment visual = QStyle::visualAlignment(opt.direction, align);
            const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
            painter->drawText(inner, int(visual), shown);
        }
        painter->restore();
    }
};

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
            QColor colour = GlobalColors::primary;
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

// ----- SalesListTableModel ---------------------------------------------------

SalesListTableModel::SalesListTableModel(const SoldItems *items, QObject *parent)
    : QAbstractTableModel(parent),
      m_items(items),
      m_ticked(checkBoxIcon(true)),
      m_empty(checkBoxIcon(false)),
      m_receipt(appIcon(AppIcon::Document, GlobalColors::primary, iconSide))
{
}

QIcon SalesListTableModel::checkBoxIcon(bool ticked)
{
    QIcon icon;
    icon.addPixmap(checkBoxPixmap(ticked, 1.0));
    icon.addPixmap(checkBoxPixmap(ticked, 2.0));
    return icon;
}

void SalesListTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void SalesListTableModel::selectionChanged()
{
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int SalesListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items->shownCount());
}

int SalesListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SoldItems::columnCount;
}

QVariant SalesListTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items->shownCount())
        return {};
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_items->cellText(index.row(), column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column == Column::Item ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                          : Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
        if (column == Column::InvoiceNo)
            return m_receipt;
        return {};
    default:
        return {};
    }
}

QVariant SalesListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < SoldItems::columnCount)
            return SoldItems::columnHeaderText(Column(section));
        return {};
    }
    if (section < 0 || section >= m_items->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(m_items->rowNumber(section));
    case Qt::DecorationRole:
        if (m_items->showsCheckBox(section))
            return m_items->isRowSelected(section) ? m_ticked : m_empty;
        return {};
    case Qt::FontRole:
        return pixelFont(12);
    default:
        return {};
    }
}

// ----- SalesList -------------------------------------------------------------

SalesList::SalesList(std::function<void()> openSalesReport, SoldItems::Clock clock, QWidget *parent)
    : QWidget(parent),
      m_openSalesReport(std::move(openSalesReport)),
      m_items(!appData().users.isEmpty(), std::move(clock))
{
    setObjectName(QStringLiteral("salesList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SalesList { background-color: %1; }"
                                 "QLabel#screenTitle { color: %2; font-size: 20px; }"
                                 "QLineEdit#searchField { background: %3; border: 1px solid %4; border-radius: 4px;"
                                 " padding: 8px; font-size: 16px; }"
                                 "QPushButton[chip=\"true\"] { color: %2; background: %3; border: 1px solid %4;"
                                 " border-radius: 14px; padding: 4px 10px; font-size: 14px; }"
                                 "QPushButton[chip=\"true\"]:checked { background: %5; border-color: %2; }")
                      .arg(GlobalColors::css(GlobalColors::scaffoldBg), GlobalColors::css(GlobalColors::primary),
                           GlobalColors::css(GlobalColors::white), GlobalColors::css(GlobalColors::greyGreenAccent),
                           GlobalColors::css(GlobalColors::accent)));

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
    data.sales.clear();
    data.filteredSales.clear();
    data.selectedSales.clear();
}

QPushButton *SalesList::periodChip(int index) const
{
    return m_chips.value(index);
}

QWidget *SalesList::_title()
{
    const bool arabic = AppLocalizations::isArabic();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(SoldItems::titleText(arabic), bar);
    title->setObjectName(QStringLiteral("screenTitle"));

    m_chipGroup = new QButtonGroup(this);
    m_chipGroup->setExclusive(true);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    const QList<SoldItems::PeriodChip> &periods = m_items.periodChips();
    for (int i = 0; i < periods.size(); ++i) {
        auto *chip = new QPushButton(arabic ? periods.at(i).labelArabic : periods.at(i).label, bar);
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
    m_searchField->setPlaceholderText(SoldItems::searchHint(AppLocalizations::isArabic()));
    m_searchField->addAction(appIcon(AppIcon::Search, GlobalColors::primary), QLineEdit::LeadingPosition);
    m_calculator = m_searchField->addAction(calculatorIcon(GlobalColors::primary), QLineEdit::TrailingPosition);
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
        m_table->setColumnWidthFor(c, SoldItems::columnWidth(Column(c)));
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
    const bool arabic = AppLocalizations::isArabic();
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("QWidget#bottomStrip, QWidget#totalsTable { background-color: %1; }"
                                        "QLabel { color: %2; }")
                             .arg(GlobalColors::css(GlobalColors::lightGreen), GlobalColors::css(GlobalColors::primary)));

    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("totalsTable"));
    auto *grid = new QGridLayout(totals);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    for (int c = 0; c < SoldItems::totalColumnCount; ++c) {
        const auto column = SoldItems::TotalColumn(c);
        // The money columns line their figures up at the end; SALES does not.
        const Qt::Alignment align =
            column == SoldItems::TotalColumn::Sales ? Qt::AlignLeading | Qt::AlignVCenter
                                                     : Qt::AlignTrailing | Qt::AlignVCenter;
        auto *label = new QLabel(SoldItems::totalLabel(column, arabic), totals);
        label->setObjectName(QStringLiteral("totalLabel%1").arg(c));
        label->setFont(pixelFont(13, true));
        label->setAlignment(align);
        auto *value = new QLabel(totals);
        value->setObjectName(QStringLiteral("totalValue%1").arg(c));
        value->setFont(pixelFont(14));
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
    data.sales = m_items.lines();
    data.selectedSales.clear();
    m_searchField->setText(m_items.searchText());
    showFilter();
    setBusy(false);
    Q_EMIT loaded();
}

void SalesList::loadFailed(const QString &message)
{
    DebugLog::write(QStringLiteral("fetchSales error: ") + message);
    Toast::show(this,
                tr("SALES COULD NOT BE READ"),
                Toast::Kind::Error, Toast::errorDurationMs, Toast::Place::Bottom);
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
    const QString text = m_items.selectPeriod(index, appData().shiftId);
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
