/*
 * Builds the shared frame of a record list page one part at a time. Each builder makes one part as
 * a child of this screen and keeps the widgets the page needs later in the protected members. The
 * calls lean on one another's state: setUpTable needs the m_table and m_model that recordTable
 * sets, stackTable needs m_middle and m_table, and showLoading needs the progress bar and the
 * stacked middle. layOut comes last and stacks the parts under the app bar.
 */
#include "ui/widgets/record_list_screen.h"

#include "core/returns/line_returns.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/loading_spinner.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/row_header_presses.h"
#include "ui/widgets/sales_cell_delegate.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

RecordListScreen::RecordListScreen(QWidget *parent) : QWidget(parent)
{
    // WA_StyledBackground lets a style sheet paint the background of this plain QWidget subclass,
    // which otherwise draws none.
    setAttribute(Qt::WA_StyledBackground);
    m_appBar = new AppBar(true, this);
}

QWidget *RecordListScreen::progressStrip(bool withBar)
{
    auto *strip = new QWidget(this);
    // The strip is 4 px high whether or not a bar is inside, so the parts below do not move when
    // the bar shows or hides.
    strip->setFixedHeight(4);
    if (!withBar)
        return strip;
    m_progress = new QProgressBar(strip);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 turns the QProgressBar into a busy indicator with no value.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_progress);
    return strip;
}

QWidget *RecordListScreen::titleBar(const QString &title, const QList<SoldItems::PeriodChip> &chips)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("screenTitle"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    // With no chips the title fills the row alone and is centred; otherwise it sits at the start
    // and a stretch pushes the chips to the end.
    if (chips.isEmpty()) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return bar;
    }
    QStringList labels;
    // Only the chips' label texts go to PeriodChips, in the same order as `chips`.
    for (const SoldItems::PeriodChip &chip : chips)
        labels.append(chip.label.text());
    m_chips = new PeriodChips(labels, bar);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(m_chips);
    return bar;
}

QWidget *RecordListScreen::searchRow(const QString &hint, AppIcon trailingIcon, const QString &actionName,
                                     const std::function<void()> &pressed,
                                     const std::function<void(const QString &)> &typed)
{
    auto *row = new QWidget(this);
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(hint);
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    // The trailing action is kept in m_searchAction so the page can reach it later.
    m_searchAction =
        m_searchField->addAction(appIcon(trailingIcon, Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_searchAction->setObjectName(actionName);
    connect(m_searchAction, &QAction::triggered, this, pressed);
    // textEdited fires only for the user's edits, never for setText from code, which is how
    // `typed` skips texts that chips and taps put in the field.
    connect(m_searchField, &QLineEdit::textEdited, this, typed);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

DataTable *RecordListScreen::newTable(QWidget *parent, const QString &name)
{
    m_table = new DataTable(parent);
    m_table->setObjectName(name);
    return m_table;
}

void RecordListScreen::setUpTable(const RecordColumns &columns, const QString &cornerText)
{
    // m_model must already be set by recordTable; the delegate gets the table as parent, so it
    // goes when the table goes.
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(cornerText);
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    // Widths are set first, then fits; a column whose fit is Whole keeps only its width. The fit
    // is passed over by its numeric value, so the two enums' values must line up.
    for (int c = 0; c < columns.count(); ++c)
        m_table->setColumnWidthFor(c, columns.width(c));
    for (int c = 0; c < columns.count(); ++c) {
        if (columns.at(c).fit != RecordColumn::Fit::Whole)
            m_table->setColumnFit(c, DataTable::ColumnFit(int(columns.at(c).fit)));
    }
    // Cell clicks do not activate rows; taps reach the page only through the Taps callbacks.
    m_table->setCellsActivateRows(false);
}

QStackedWidget *RecordListScreen::newMiddle()
{
    m_middle = new QStackedWidget(this);
    return m_middle;
}

QStackedWidget *RecordListScreen::stackTable(const Taps &taps)
{
    // The table goes in at index 0 and the spinner page at index 1. showLoading picks a page by
    // those indexes, so the two addWidget calls must keep this order.
    connect(m_table, &DataTable::cellClicked, this, taps.cell);
    // RowHeaderPresses has the table as parent, so it lives exactly as long as the table.
    auto *presses = new RowHeaderPresses(m_table);
    connect(presses, &RowHeaderPresses::tapped, this, taps.rowHeader);
    connect(presses, &RowHeaderPresses::longPressed, this, taps.rowHeaderHeld);
    QWidget *spinnerPage = LoadingSpinner::page(m_middle);
    m_middle->addWidget(m_table);
    m_middle->addWidget(spinnerPage);
    return m_middle;
}

void RecordListScreen::showLoading(bool loading)
{
    m_progress->setVisible(loading);
    // true shows the bar and the spinner page (1); false hides the bar and shows the table (0).
    m_middle->setCurrentIndex(loading ? 1 : 0);
}

QWidget *RecordListScreen::bottomStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Theme::SalesRecords::totalsStrip());
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
    // The layout is left empty; pages fetch it with strip->layout() and cast it to QHBoxLayout to
    // add their buttons and totals.
    return strip;
}

QPushButton *RecordListScreen::newActionButton(QWidget *strip)
{
    auto *button = new QPushButton(strip);
    button->setObjectName(QStringLiteral("actionButton"));
    button->setMinimumSize(150, 45);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void RecordListScreen::layOut(QWidget *strip, QWidget *title, QWidget *search, QWidget *middle, QWidget *bottom)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(strip);
    layout->addWidget(title);
    layout->addWidget(search);
    // Stretch 1 gives the middle all the height the other parts leave.
    layout->addWidget(middle, 1);
    layout->addWidget(bottom);
}

bool RecordListScreen::endedInFailure(const LineReturns::Outcome &outcome)
{
    // The busy cursor goes off for every outcome, success included, before the result is looked
    // at.
    unsetCursor();
    if (outcome.ok())
        return false;
    // A failure with an empty message shows no toast but still returns true.
    if (!outcome.message().isEmpty())
        Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
    return true;
}
