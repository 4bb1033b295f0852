#pragma once

#include "ui/widgets/period_chips.h"
#include "ui/widgets/record_list_screen.h"

#include <QAction>
#include <QLineEdit>

// A record-list page whose lines go back in a return (the sold items, the
// purchase report): a tap on an invoice cell opens that invoice, one on a
// day cell shows that day, the row headers pick lines of the opened invoice
// and a long press picks or drops them all. `List` is the page's own
// ReturnableList with the same searches (openInvoice, showDay, typedSearch).
template <typename List>
class PickableListScreen : public RecordListScreen {
public:
    void tapInvoiceCell(int row)
    {
        if (isShownRow(row))
            showSearch(m_list.openInvoice(row));
    }
    void tapDayCell(int row)
    {
        if (isShownRow(row))
            showSearch(m_list.showDay(row));
    }
    void tapRowHeader(int row)
    {
        if (!isShownRow(row))
            return;
        m_list.toggleRow(row);
        m_model->selectionChanged();
        picksChanged();
    }
    void longPressRowHeader()
    {
        m_list.toggleInvoice();
        m_model->selectionChanged();
        picksChanged();
    }
    // The calculator at the end of the search field: totals the shown lines.
    virtual void calculateSearch() = 0;
    // A period chip: the field shows what it searches for.
    virtual void tapPeriodChip(int index) = 0;

protected:
    // `list` is the page's member, read only once the page is made.
    PickableListScreen(List &list, QWidget *parent) : RecordListScreen(parent), m_list(list) {}

    // The list's title, with its period chips.
    QWidget *periodTitle()
    {
        QWidget *bar = titleBar(List::titleText().text(), m_list.periodChips());
        connect(m_chips, &PeriodChips::tapped, this, [this](int index) { tapPeriodChip(index); });
        return bar;
    }
    // The list's search field, with the calculator at its end.
    QWidget *calculatorSearch(const QString &toolTip)
    {
        QWidget *row = searchRow(
            List::searchHint().text(), AppIcon::Calculator, QStringLiteral("calculatorButton"),
            [this] { calculateSearch(); }, [this](const QString &text) { onTyped(text); });
        m_searchAction->setToolTip(toolTip);
        return row;
    }
    // The list's table over the loading spinner, its invoice and day cells
    // and its row headers answering taps.
    QStackedWidget *pickableTable(const QString &name, int invoiceColumn, int dayColumn)
    {
        const auto cellTapped = [this, invoiceColumn, dayColumn](int row, int column) {
            if (column == invoiceColumn)
                tapInvoiceCell(row);
            else if (column == dayColumn)
                tapDayCell(row);
        };
        return tableOverSpinner(name, &m_list, List::cornerText(),
                                {cellTapped, [this](int row) { tapRowHeader(row); }, [this] { longPressRowHeader(); }});
    }

    // The user's own change to the search field.
    void onTyped(const QString &text)
    {
        m_list.typedSearch(text);
        showFilter();
    }
    // A text put in the search field by a chip or a tap, and what it finds shown.
    void showSearch(const QString &text)
    {
        m_searchField->setText(text);
        showFilter();
    }
    bool isShownRow(int row) const { return row >= 0 && row < m_list.shownCount(); }

    // The shown lines changed: the table and what follows it are shown again.
    virtual void showFilter() = 0;
    // A row header picked or dropped lines.
    virtual void picksChanged() = 0;

private:
    List &m_list;
};
