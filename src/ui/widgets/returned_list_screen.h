#pragma once

#include "core/global/global_values.h"
#include "core/l10n/local_text.h"
#include "core/returns/line_returns.h"
#include "core/returns/returned_list.h"
#include "ui/widgets/record_list_screen.h"

#include <functional>
#include <memory>

class TotalsStrip;

// A page of the More dashboard that lists returned lines (sales or purchases):
// newest return first, a typed search with a cancel icon, the totals strip and
// CLEAR behind the admin's password (written off the window's thread, CLEAR
// off until it is stored). It reads its list at once when it opens:
// each page calls fetch() at the end of its constructor.
class ReturnedListScreen : public RecordListScreen {
    Q_OBJECT
public:
    // What one list shows besides its columns and totals, and how it is emptied.
    struct Look {
        QString tableName; // the table's objectName
        LocalText title;
        LocalText searchHint;
        QString cornerText;
        // For the debug log when the list cannot be read.
        QString loadOperation;
        // CLEAR once the password passed: the store's part, run off the
        // window's thread (StoreJob), then AppData following the store.
        std::function<LineReturns::Outcome()> storeCleared;
        std::function<void(const LineReturns::Outcome &outcome)> showCleared;
        // AppData's copy of the list after every read; emptied with the page.
        std::function<void(const ReturnedList &list)> mirror;
        std::function<void()> forget;
    };

    // The look of a page over `List`: its texts are the list's own, and
    // AppData's `all` (and `filtered`, emptied with it) follow the list.
    template <typename List, typename Line>
    static Look lookOf(const QString &tableName, const QString &loadOperation, QList<Line> RecordListFields::*all,
                       QList<Line> RecordListFields::*filtered)
    {
        Look look;
        look.tableName = tableName;
        look.title = List::titleText();
        look.searchHint = List::searchHint();
        look.cornerText = List::cornerText();
        look.loadOperation = loadOperation;
        look.mirror = [all](const ReturnedList &list) {
            appData().lists.*all = static_cast<const List &>(list).lines();
        };
        look.forget = [all, filtered] {
            RecordListFields &lists = appData().lists;
            (lists.*all).clear();
            (lists.*filtered).clear();
        };
        return look;
    }

    ReturnedListScreen(std::unique_ptr<ReturnedList> list, Look look, QWidget *parent = nullptr);
    ~ReturnedListScreen() override;

    QAction *cancelAction() const { return m_searchAction; }
    TotalsStrip *totalsStrip() const { return m_totals; }
    QPushButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void cleared();

protected:
    const ReturnedList &list() const { return *m_list; }
    // Reads the list and shows it; a list that cannot be read says so in a red toast.
    void fetch();

private:
    QWidget *_searchField();
    QWidget *_middleContent();
    QWidget *_bottomContent();

    void onTyped(const QString &text);
    void cancelSearch();
    void showLines();
    void _clearDialog();
    void _clear(const QString &typedPassword);
    void afterClear(const LineReturns::Outcome &outcome);
    void endClear();

    std::unique_ptr<ReturnedList> m_list;
    Look m_look;
    bool m_clearing = false;

    QPushButton *m_clear = nullptr;
    TotalsStrip *m_totals = nullptr;
};
