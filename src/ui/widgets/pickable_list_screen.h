#pragma once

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

protected:
    // `list` is the page's member, read only once the page is made.
    PickableListScreen(List &list, QWidget *parent) : RecordListScreen(parent), m_list(list) {}

    // The search field, with the calculator at its end.
    QWidget *calculatorSearch(const QString &hint, const QString &toolTip)
    {
        QWidget *row = searchRow(
            hint, AppIcon::Calculator, QStringLiteral("calculatorButton"), [this] { calculateSearch(); },
            [this](const QString &text) { onTyped(text); });
        m_searchAction->setToolTip(toolTip);
        return row;
    }
    // The list's table over the loading spinner, its invoice and day cells
    // and its row headers answering taps.
    QStackedWidget *pickableTable(const QString &name, const QString &cornerText, int invoiceColumn, int dayColumn)
    {
        const auto cellTapped = [this, invoiceColumn, dayColumn](int row, int column) {
            if (column == invoiceColumn)
                tapInvoiceCell(row);
            else if (column == dayColumn)
                tapDayCell(row);
        };
        return tableOverSpinner(name, &m_list, cornerText,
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
