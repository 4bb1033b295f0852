// The print jobs' toasts, as the jobs tell them (ScreenJobHooks::showToast),
// in a window of two screens: a toast is the cashier's, not its screen's. One
// told while its screen is left for the other, or waiting for its turn when
// its screen is left or closed, shows over the window for its full time; the
// same words told again while on show stay for their own full time from then.
#include "ui/printing/print_toasts.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/widgets/toast.h"

#include "support/toast_watch.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString receiptText = QStringLiteral("THE RECEIPT WAS NOT PRINTED");
const QString ticketText = QStringLiteral("THE KITCHEN ORDER TICKET WAS NOT PRINTED");

// Every toast shown has gone: room for a busy machine, never waited out.
constexpr int allGoneMs = 3 * Toast::lingeringErrorDurationMs + 10000;

} // namespace

class TestPrintToasts : public QObject {
    Q_OBJECT

    // The window, its Sale screen, where the prints begin, and the screen the
    // cashier opens instead (the sold-items list, say).
    std::unique_ptr<QWidget> m_window;
    QStackedWidget *m_stack = nullptr;
    QPointer<QWidget> m_sale;
    QWidget *m_other = nullptr;

    void leaveSale(bool closed)
    {
        m_stack->setCurrentWidget(m_other);
        if (closed)
            delete m_sale;
    }

private Q_SLOTS:
    void init()
    {
        Toast::dismiss();
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_stack = new QStackedWidget(m_window.get());
        m_stack->resize(m_window->size());
        m_sale = new QWidget;
        m_other = new QWidget;
        m_stack->addWidget(m_sale);
        m_stack->addWidget(m_other);
        m_stack->setCurrentWidget(m_sale);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        PrintToasts::clear();
        m_window.reset();
        Toast::dismiss();
    }

    // The receipt's toast shows; the ticket's, told meanwhile, waits. The
    // cashier leaves the Sale screen before its turn (the screen stays
    // behind, or is closed), or before it is told at all: it shows all the
    // same, after the first, each for its full time.
    void aToastReachesTheCashierOnAnotherScreen_data()
    {
        QTest::addColumn<bool>("leftBeforeTold");
        QTest::addColumn<bool>("closed");
        QTest::newRow("waiting, the screen left") << false << false;
        QTest::newRow("waiting, the screen closed") << false << true;
        QTest::newRow("told once the screen was left") << true << false;
    }

    void aToastReachesTheCashierOnAnotherScreen()
    {
        QFETCH(bool, leftBeforeTold);
        QFETCH(bool, closed);
        ToastWatch watch(m_window.get());
        ScreenJobHooks::showToast(m_sale, receiptText);
        QTRY_COMPARE(watch.shown().size(), 1);
        if (leftBeforeTold)
            leaveSale(closed);
        ScreenJobHooks::showToast(m_sale, ticketText);
        if (!leftBeforeTold) {
            QCOMPARE(PrintToasts::waiting(), 1);
            leaveSale(closed);
        }

        QTRY_VERIFY_WITH_TIMEOUT(watch.shown().size() == 2 && watch.allGone(), allGoneMs);
        const QList<ToastWatch::Shown> &shown = watch.shown();
        QCOMPARE(shown.at(0).text, receiptText);
        QCOMPARE(shown.at(1).text, ticketText);
        QVERIFY2(shown.at(1).shownMs >= shown.at(0).goneMs, qPrintable(ToastWatch::described(shown)));
        for (const ToastWatch::Shown &toast : shown)
            QVERIFY2(toast.forMs() >= Toast::lingeringErrorDurationMs - 1, qPrintable(ToastWatch::described(shown)));
    }

    // A second failure with the same words, early in the toast's time or as
    // it is about to end: the words stay on show, for a full time from then.
    void theSameWordsToldAgainStayTheirFullTime_data()
    {
        QTest::addColumn<int>("againAfterMs");
        QTest::newRow("early in its time") << 1000;
        QTest::newRow("as it is about to end") << Toast::lingeringErrorDurationMs - 100;
    }

    void theSameWordsToldAgainStayTheirFullTime()
    {
        QFETCH(int, againAfterMs);
        ToastWatch watch(m_window.get());
        ScreenJobHooks::showToast(m_sale, receiptText);
        QTRY_COMPARE(watch.shown().size(), 1);
        qint64 toldAgainMs = -1;
        bool stillShown = false;
        QTimer::singleShot(againAfterMs, Qt::PreciseTimer, this, [&] {
            toldAgainMs = watch.elapsed();
            stillShown = watch.shown().last().goneMs < 0;
            ScreenJobHooks::showToast(m_sale, receiptText);
        });

        QTRY_VERIFY_WITH_TIMEOUT(toldAgainMs >= 0 && watch.allGone(), allGoneMs);
        const QList<ToastWatch::Shown> &shown = watch.shown();
        // A busy machine may have ended the first before the second came: it
        // shows again then. Either way the words stay a full time from then.
        QCOMPARE(shown.size(), stillShown ? 1 : 2);
        QCOMPARE(shown.last().text, receiptText);
        QVERIFY2(
            shown.last().goneMs - toldAgainMs >= Toast::lingeringErrorDurationMs - 1,
            qPrintable(QStringLiteral("told again at %1 ms: %2").arg(toldAgainMs).arg(ToastWatch::described(shown))));
        QVERIFY2(shown.first().forMs() >= Toast::lingeringErrorDurationMs - 1,
                 qPrintable(ToastWatch::described(shown)));
    }
};

QTEST_MAIN(TestPrintToasts)
#include "tst_print_toasts.moc"
