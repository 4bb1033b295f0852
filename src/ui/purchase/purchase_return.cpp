#include "ui/purchase/purchase_return.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_returns.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"
#include "ui/purchase/purchase_return_table_model.h"
#include "ui/sales_records/sales_cell_delegate.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using Column = PurchaseReturnList::Column;

PurchaseReturn::PurchaseReturn(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("purchaseReturn"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::Purchase::historyScreen());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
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

    fetchPurchaseReturn();
}

PurchaseReturn::~PurchaseReturn()
{
    AppData &data = appData();
    data.lists.purchaseReturns.clear();
    data.lists.filteredPurchaseReturns.clear();
}

QWidget *PurchaseReturn::_title()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(PurchaseReturnList::titleText().text(), bar);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(title);
    return bar;
}

QWidget *PurchaseReturn::_searchField()
{
    auto *row = new QWidget(this);
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(PurchaseReturnList::searchHint().text());
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_cancel = m_searchField->addAction(appIcon(AppIcon::Cancel, Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QAction::triggered, this, &PurchaseReturn::cancelSearch);
    connect(m_searchField, &QLineEdit::textEdited, this, &PurchaseReturn::onTyped);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

QWidget *PurchaseReturn::_middleContent()
{
    m_table = new DataTable(this);
    m_table->setObjectName(QStringLiteral("purchaseReturnTable"));
    m_model = new PurchaseReturnTableModel(&m_list, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(PurchaseReturnList::cornerText());
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    for (int c = 0; c < PurchaseReturnList::columnCount; ++c)
        m_table->setColumnWidthFor(c, PurchaseReturnList::columnWidth(Column(c)));
    m_table->setCellsActivateRows(false);
    return m_table;
}

QWidget *PurchaseReturn::_bottomContent()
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
    connect(m_clear, &QPushButton::clicked, this, &PurchaseReturn::_clearPurchaseDialog);

    QStringList headers;
    for (int c = 0; c < PurchaseReturnList::totalColumnCount; ++c)
        headers.append(PurchaseReturnList::totalLabel(PurchaseReturnList::TotalColumn(c)).text());
    m_totals = new TotalsStrip(headers, strip);

    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addWidget(m_clear);
    layout->addStretch(1);
    layout->addWidget(m_totals);
    return strip;
}

void PurchaseReturn::fetchPurchaseReturn()
{
    if (const Status status = m_list.load(); !status) {
        DebugLog::write(QStringLiteral("fetchPurchaseReturn error: ") + status.error());
        Toast::show(this, tr("RETURNS COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs);
    }
    appData().lists.purchaseReturns = m_list.lines();
    showLines();
}

void PurchaseReturn::onTyped(const QString &text)
{
    m_list.typedSearch(text);
    showLines();
}

void PurchaseReturn::cancelSearch()
{
    if (m_searchField->text().isEmpty())
        return;
    m_list.typedSearch(QString());
    showLines();
    // The field empties once the full list is on screen.
    QTimer::singleShot(0, m_searchField, &QLineEdit::clear);
}

void PurchaseReturn::showLines()
{
    m_model->reload();
    QStringList values;
    for (int c = 0; c < PurchaseReturnList::totalColumnCount; ++c)
        values.append(PurchaseReturnList::totalText(m_list.totals(), PurchaseReturnList::TotalColumn(c)));
    m_totals->setValues(values);
    m_clear->setEnabled(!m_list.lines().isEmpty() && !m_clearing);
}

void PurchaseReturn::_clearPurchaseDialog()
{
    if (m_clearing)
        return;
    m_clearing = true;
    showLines();
    ConfirmDialog *dialog = ConfirmDialog::ask(
        this, tr("CLEAR ALL?"), tr("Do you really want to clear all items from this list?"),
        [this] {
            auto typed = std::make_shared<QString>();
            PasswordPrompt *prompt = PasswordPrompt::ask(
                this, [this, typed] { _clearPurchaseReturn(*typed); },
                [typed](const QString &entry) {
                    if (!Access::acceptsCurrentAdminPassword(entry))
                        return false;
                    *typed = entry;
                    return true;
                });
            prompt->setObjectName(QStringLiteral("clearPasswordPrompt"));
            connect(prompt, &QDialog::rejected, this, &PurchaseReturn::endClear);
        },
        [this] { endClear(); });
    dialog->setObjectName(QStringLiteral("clearConfirmation"));
}

void PurchaseReturn::_clearPurchaseReturn(const QString &typedPassword)
{
    const PurchaseReturns::Outcome outcome = PurchaseReturns::clearPurchaseReturns(typedPassword);
    if (!outcome.ok() && !outcome.message().isEmpty())
        Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
    if (outcome.ok())
        m_list.clear();
    endClear();
    if (outcome.ok())
        Q_EMIT cleared();
}

void PurchaseReturn::endClear()
{
    m_clearing = false;
    showLines();
}
