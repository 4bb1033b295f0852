#pragma once

#include "core/records/record_list.h"
#include "core/sales_records/sold_items.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/record_table_model.h"

#include <QApplication>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>

class AppBar;
namespace LineReturns {
struct Outcome;
}
class PeriodChips;
class QAction;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The frame of a page of the More dashboard that lists records (the sold
// items, the purchase report, the returned items): the app bar, a strip under
// it, the title bar, the search field, the table and the bottom strip with the
// totals. A page builds each part with these calls in its constructor, top to
// bottom, and hands them to layOut(); it keeps its own actions.
class RecordListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchMaxLength = 45;
    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 50;
    static constexpr int rowHeaderWidth = 80;

    AppBar *appBar() const { return m_appBar; }
    DataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_searchField; }

protected:
    // The end of a return or a clearing written off the window's thread: the
    // busy cursor off and, when it failed, its red toast (none for a wrong
    // password, which the prompt said). True when it failed.
    bool endedInFailure(const LineReturns::Outcome &outcome);

    // Makes the app bar.
    explicit RecordListScreen(QWidget *parent);

    // The strip under the app bar, 4 px high whether the progress bar in it
    // runs or not; an empty strip without `withBar`.
    QWidget *progressStrip(bool withBar);
    // The title, with the period chips at its end; centred when there are none.
    QWidget *titleBar(const QString &title, const QList<SoldItems::PeriodChip> &chips = {});
    // The search field, its search icon and one action at its end, named
    // `actionName`, that runs `pressed`. `typed` takes the user's changes only,
    // not the texts that chips and taps put there.
    QWidget *searchRow(const QString &hint, AppIcon trailingIcon, const QString &actionName,
                       const std::function<void()> &pressed, const std::function<void(const QString &)> &typed);
    // The list's table with its model, columns and corner.
    template <typename List>
    DataTable *recordTable(QWidget *parent, const QString &name, const List *list, const QString &cornerText)
    {
        DataTable *table = newTable(parent, name);
        m_model = new RecordTableModel(list, table);
        setUpTable(list->columns(), cornerText);
        return table;
    }
    // What taps on a table of pickable lines do: on a cell, on a row header,
    // and a long press on a row header.
    struct Taps {
        std::function<void(int row, int column)> cell;
        std::function<void(int row)> rowHeader;
        std::function<void()> rowHeaderHeld;
    };
    // The list's table over the loading spinner that showLoading() turns to.
    template <typename List>
    QStackedWidget *tableOverSpinner(const QString &name, const List *list, const QString &cornerText, const Taps &taps)
    {
        recordTable(newMiddle(), name, list, cornerText);
        return stackTable(taps);
    }
    // The progress bar and the spinner while loading, the table otherwise.
    void showLoading(bool loading);
    // The bottom strip, its row laid out; the page adds its buttons and totals.
    QWidget *bottomStrip();
    // RETURN or CLEAR at the start of the bottom strip.
    static QPushButton *newActionButton(QWidget *strip);
    void layOut(QWidget *strip, QWidget *title, QWidget *search, QWidget *middle, QWidget *bottom);

    // Runs `work` on the thread pool and gives its result to `done` on the
    // window's thread, only while this screen still exists.
    template <typename Work, typename Done>
    void runAway(Work work, Done done)
    {
        const QPointer<RecordListScreen> self(this);
        QThreadPool::globalInstance()->start([self, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<decltype(work())>(work());
            QMetaObject::invokeMethod(
                qApp,
                [self, result, done = std::move(done)]() mutable {
                    if (self)
                        done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    }

    AppBar *m_appBar = nullptr;
    QProgressBar *m_progress = nullptr;
    PeriodChips *m_chips = nullptr;
    QLineEdit *m_searchField = nullptr;
    // The search field's action at its end.
    QAction *m_searchAction = nullptr;
    DataTable *m_table = nullptr;
    RecordTableModel *m_model = nullptr;
    // The table and the loading spinner (tableOverSpinner).
    QStackedWidget *m_middle = nullptr;

private:
    QStackedWidget *newMiddle();
    QStackedWidget *stackTable(const Taps &taps);
    DataTable *newTable(QWidget *parent, const QString &name);
    void setUpTable(const RecordColumns &columns, const QString &cornerText);
};
