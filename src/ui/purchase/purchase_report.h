#pragma once

#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_returns.h"
#include "ui/widgets/pickable_list_screen.h"

class TotalsStrip;

// The purchase report, the second page of the More dashboard: the stored
// purchase lines of a period, a day, a purchase or a typed search, with the
// totals beneath. A tap on an invoice cell shows that purchase alone; the row
// headers then pick its lines, which RETURN sends back to the supplier. With
// nothing picked and the field empty, CLEAR empties the history behind the
// admin's password. It reads "purchase" a second after it opens, as the
// sold-items list does, so that the slide-in runs smoothly, and parses it on
// the thread pool: 100,000 lines take about a second.
class PurchaseReport : public PickableListScreen<PurchaseHistory> {
    Q_OBJECT
public:
    static constexpr int loadDelayMs = 1000;

    // `clock` gives the time the chips and the picks count from.
    explicit PurchaseReport(PurchaseHistory::Clock clock = {}, QWidget *parent = nullptr);
    // Empties AppData's purchase lists: the next opening loads again.
    ~PurchaseReport() override;

    bool isBusy() const { return m_busy; }
    const PurchaseHistory &history() const { return m_history; }

    QAction *calculatorAction() const { return m_searchAction; }
    PeriodChips *periodChips() const { return m_chips; }
    TotalsStrip *totalsStrip() const { return m_totals; }
    // RETURN while lines are picked, CLEAR otherwise.
    QPushButton *actionButton() const { return m_action; }

    // The cells' and row headers' taps are PickableListScreen's.
    void tapPeriodChip(int index) override;
    void calculateSearch() override;

Q_SIGNALS:
    void loaded();
    // A return or a clear ended, stored or refused.
    void actionEnded();

private:
    QWidget *_bottomContent();

    void fetchPurchase();
    void adoptLoaded(Result<QList<PurchaseModel>> parsed, quint64 generation = 0);
    void setBusy(bool busy);
    void showFilter() override;
    void picksChanged() override;
    void showTotals();
    void showAction();

    void pressAction();
    void _returnPurchaseDialog();
    void _returnPurchase();
    // On the UI thread once the return's write is back.
    void afterReturn(const PurchaseReturns::Outcome &outcome, const QList<PurchaseHistory::LineId> &returnedIds);
    void _clearPurchaseDialog();
    void _clearPurchase(const QString &typedPassword);
    // On the UI thread once the clearing's write is back.
    void afterClear(const LineReturns::Outcome &outcome);
    void endAction();

    PurchaseHistory m_history;
    bool m_busy = true;
    // A return or clear from its confirmation to its end.
    bool m_acting = false;

    QPushButton *m_action = nullptr;
    TotalsStrip *m_totals = nullptr;
};
