#include "ui/widgets/returned_list_screen.h"

#include "core/utilities/debug_log.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/clear_all_prompt.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/returned_list_table_model.h"
#include "ui/widgets/sales_cell_delegate.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ReturnedListScreen::ReturnedListScreen(std::unique_ptr<ReturnedList> list, Look look, QWidget *parent)
    : QWidget(parent), m_list(std::move(list)), m_look(std::move(look))
{
    setAttribute(Qt::WA_StyledBackground);

    m_appBar = new AppBar(true, this);
    auto *emptyStrip = new QWidget(this);
    emptyStrip->setFixedHeight(4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(emptyStrip);
    layout->addWidget(_title());
    layout->addWidget(_searchField());
    layout->addWidget(_middleContent(), 1);
    layout->addWidget(_bottomContent());
}

ReturnedListScreen::~ReturnedListScreen() = default;

QWidget *ReturnedListScreen::_title()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(m_look.title.text(), bar);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(title);
    return bar;
}

QWidget *ReturnedListScreen::_searchField()
{
    auto *row = new QWidget(this);
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(m_look.searchHint.text());
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_cancel = m_searchField->addAction(appIcon(AppIcon::Cancel, Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QAction::triggered, this, &ReturnedListScreen::cancelSearch);
    connect(m_searchField, &QLineEdit::textEdited, this, &ReturnedListScreen::onTyped);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

QWidget *ReturnedListScreen::_middleContent()
{
    m_table = new DataTable(this);
    m_table->setObjectName(m_look.tableName);
    m_model = new ReturnedListTableModel(m_list.get(), m_look.columnHeaders, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(m_look.cornerText);
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    for (int c = 0; c < m_look.columnWidths.size(); ++c)
        m_table->setColumnWidthFor(c, m_look.columnWidths.at(c));
    m_table->setColumnFit(m_look.nameColumn, DataTable::ColumnFit::Stretch);
    m_table->setCellsActivateRows(false);
    return m_table;
}

QWidget *ReturnedListScreen::_bottomContent()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Theme::SalesRecords::totalsStrip());

    m_clear = new QPushButton(appIcon(AppIcon::Delete, Theme::Colour::onPrimary), tr("CLEAR"), strip);
    m_clear->setObjectName(QStringLiteral("actionButton"));
    m_clear->setProperty("kind", QStringLiteral("clear"));
    m_clear->setMinimumSize(150, 45);
    m_clear->setCursor(Qt::PointingHandCursor);
    connect(m_clear, &QPushButton::clicked, this, &ReturnedListScreen::_clearDialog);

    m_totals = new TotalsStrip(m_look.totalLabels, strip);

    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addWidget(m_clear);
    layout->addStretch(1);
    layout->addWidget(m_totals);
    return strip;
}

void ReturnedListScreen::fetch()
{
    if (const Status status = m_list->load(); !status) {
        DebugLog::write(m_look.loadOperation + QStringLiteral(" error: ") + status.error());
        Toast::show(this, tr("RETURNS COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs);
    }
    mirrorLoaded();
    showLines();
}

void ReturnedListScreen::onTyped(const QString &text)
{
    m_list->typedSearch(text);
    showLines();
}

void ReturnedListScreen::cancelSearch()
{
    if (m_searchField->text().isEmpty())
        return;
    m_list->typedSearch(QString());
    showLines();
    // The field empties once the full list is on screen.
    QTimer::singleShot(0, m_searchField, &QLineEdit::clear);
}

void ReturnedListScreen::showLines()
{
    m_model->reload();
    m_totals->setValues(m_list->totalTexts());
    m_clear->setEnabled(m_list->hasLines() && !m_clearing);
}

void ReturnedListScreen::_clearDialog()
{
    if (m_clearing)
        return;
    m_clearing = true;
    showLines();
    ClearAllPrompt::ask(
        this, [this](const QString &typed) { _clear(typed); }, [this] { endClear(); });
}

void ReturnedListScreen::_clear(const QString &typedPassword)
{
    const LineReturns::Outcome outcome = m_look.clear(typedPassword);
    if (!outcome.ok() && !outcome.message().isEmpty())
        Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
    if (outcome.ok())
        m_list->clear();
    endClear();
    if (outcome.ok())
        Q_EMIT cleared();
}

void ReturnedListScreen::endClear()
{
    m_clearing = false;
    showLines();
}
