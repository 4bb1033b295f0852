// A shop's day in one running process: the application started as main()
// starts it (the splash, the home screen, the Sale tab), then sales rung up
// through the real sale screen: one to eight codes typed by a scanner into
// whatever has the focus, CHECKOUT, the smart payment dialog's Cash, the sale
// stored off the window's thread and its 80 mm receipt built. Every 100th
// sale is followed by a sales return made as a shop makes it: the More tab,
// the sold-items list opened on the day's lines, the sale's invoice, one of
// its lines picked, RETURN, YES, and back to the Sale tab. Every 200th sale is
// followed by a purchase, made as its screen makes it (a StoreJob, then its
// follow-up on the UI thread).
//
// Reported: the resident memory after the day against the peak of a fresh
// start of the real executable on the store the day left (target within 2x),
// the live heap beside it; the sale's write, from the job started by the Cash
// chip to its result back on the window's thread, against the atomic write of
// the store file as it then stands, paired in turns every tenth sale (target
// within 1.5x), with the median from the tap to the sale stored beside it (the
// dialog's close, the draft and the screen's reset added); and the window's longest block
// in each 100 sales (target under 50 ms), measured by an event-loop watchdog:
// a 2 ms timer on the UI thread whose largest gap between two ticks is the
// block. Each block over 50 ms is printed with what the day was doing, the
// window's thread's own work, its wait for a core and its sleep within it, and
// the longest event it delivered; the longest block of each step
// of the day is given at the end. The load average is read beside every
// figure, since the blocks move with it. A thread of the bench's that only
// sleeps 2 ms at a time tells when the machine held every thread: each block
// is also given less that time, and the longest such stall of each span. The
// bench's taps come 100 ms after the screen they tap has shown, and the
// window's thread waits in an event loop of its own, as in the application.
//
// The receipt printer is an 80 mm one that reports itself not connected: the
// receipt is built as for printing, and the job ends without the 2 s pause a
// printed copy is followed by, which would make a day of 3,000 sales last two
// hours.
//
// `make bench` runs 200 sales; TINDREL_DAY_SALES=3000 runs the whole day,
// TINDREL_DAY_RETURN_EVERY=n a return every n sales (0: none).
// TINDREL_DAY_PRINT_OVER_MS prints the blocks over that many ms (50 unless
// set), TINDREL_DAY_STORED_LINES starts the day on a longer history.
// TINDREL_DAY_ARENA_MAX and TINDREL_DAY_TRIM_THRESHOLD set the allocator's
// M_ARENA_MAX and M_TRIM_THRESHOLD after ProcessMemory::settle(), to measure
// the day with other settings than the application's.
// `sales_day_bench --write-store <folder> <lines>` writes the store alone.
#include "shop_store.h"

#include "app/routes.h"
#include "core/backup/store_history.h"
#include "core/global/global_printer.h"
#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/process_memory.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/printing_service.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/checkout_flow.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales_records/sales_list.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/home_tab_item.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"

#include "app_start.h"
#include "bench_floor.h"
#include "child_process.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char *writeFlag = "--write-store";
// About 15.8 MB of store with the 50,000 products; TINDREL_DAY_STORED_LINES
// starts the day on another history (21,500 lines: where a day of 3,000
// sales ends).
int storedLines()
{
    const int lines = qEnvironmentVariableIntValue("TINDREL_DAY_STORED_LINES");
    return lines > 0 ? lines : 8000;
}

// What the day is doing, printed beside a long block.
const char *g_phase = "start";

// The longest event the UI thread delivered since the last look, with what
// it went to: a block made of one long event shows its receiver here.
struct Delivery {
    double ms = 0;
    QByteArray what;
};

class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // A store job's result reaches the window's thread as a future's
        // call-out: its delivery starts the job's follow-up.
        if (event->type() == QEvent::FutureCallOut && QThread::currentThread() == thread())
            m_lastCallOutNs = sinceStart().nsecsElapsed();
        if (m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // The receiver may be gone once the event is delivered.
        const char *className = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        const int type = int(event->type());
        ++m_depth;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        --m_depth;
        if (ms > m_longest.ms) {
            m_longest.ms = ms;
            m_longest.what = QByteArray(className) + " \"" + name.toUtf8() + "\" event " + QByteArray::number(type);
        }
        return done;
    }

    Delivery takeLongest() { return std::exchange(m_longest, Delivery()); }
    qint64 lastCallOutNs() const { return m_lastCallOutNs; }

    static QElapsedTimer &sinceStart()
    {
        static QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock;
    }

private:
    qint64 m_lastCallOutNs = -1;
    int m_depth = 0;
    Delivery m_longest;
};

TimedApplication *timedApp()
{
    return static_cast<TimedApplication *>(qApp);
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The calling thread's time spent runnable but waiting for a core, in ms
// (/proc/thread-self/schedstat, its second figure).
double threadRunQueueMs()
{
    static thread_local const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[96] = {};
    if (fd < 0 || ::pread(fd, text, sizeof text - 1, 0) <= 0)
        return 0;
    unsigned long long ran = 0, waited = 0;
    if (std::sscanf(text, "%llu %llu", &ran, &waited) != 2)
        return 0;
    return double(waited) / 1e6;
}

// Blocks over this, or with own work over half of it, are printed
// (TINDREL_DAY_PRINT_OVER_MS, 50 unless set).
double printOverMs()
{
    static const double ms = qEnvironmentVariableIntValue("TINDREL_DAY_PRINT_OVER_MS") > 0
                                 ? qEnvironmentVariableIntValue("TINDREL_DAY_PRINT_OVER_MS")
                                 : 50;
    return ms;
}

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A thread that only sleeps 2 ms at a time and takes no lock the program
// takes. When it is held as well, the machine held every thread (the host
// under the virtual machine, the kernel): that part of a window's block is
// not the program's work. Its late ticks are read once a span of sales has
// ended, when every stall in the span has been told.
class MachineStalls {
public:
    MachineStalls() : m_thread([this] { run(); }) {}
    ~MachineStalls()
    {
        m_stop = true;
        m_thread.join();
    }

    // How long the probe was held within [fromMs, toMs] of the monotonic clock.
    double heldWithin(double fromMs, double toMs)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        double held = 0;
        for (const Gap &gap : m_gaps)
            held += std::max(0.0, std::min(toMs, gap.toMs) - std::max(fromMs, gap.fromMs));
        return held;
    }

    // The longest stall since the last call, which forgets them: a span's
    // blocks are read before it.
    double takeLongest()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        double longest = 0;
        for (const Gap &gap : m_gaps)
            longest = std::max(longest, gap.toMs - gap.fromMs);
        m_gaps.clear();
        return longest;
    }

private:
    struct Gap {
        double fromMs;
        double toMs;
    };

    void run()
    {
        constexpr double tickMs = 2;
        double last = monotonicMs();
        while (!m_stop) {
            const timespec tick{0, 2'000'000};
            nanosleep(&tick, nullptr);
            const double now = monotonicMs();
            // A wake-up a few ms late is the scheduler's; more is a stall.
            if (now - last > tickMs + 3) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_gaps.push_back({last + tickMs, now});
            }
            last = now;
        }
    }

    std::mutex m_mutex;
    std::vector<Gap> m_gaps;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The event-loop watchdog: the largest gap between two ticks of a 2 ms timer
// on the UI thread since the last take(), and the largest CPU time the UI
// thread itself spent within one gap. On a loaded machine a block can be
// mostly the thread waiting for a core: its own work is the second figure.
// Each block is also given less the time the machine held every thread
// within it (MachineStalls).
class Watchdog {
public:
    struct Blocks {
        double longestMs = 0;
        double ownMs = 0;
        double lessStallsMs = 0;
    };

    explicit Watchdog(MachineStalls &stalls) : m_stalls(stalls)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        m_queuedAtTick = threadRunQueueMs();
        m_timer.start();
    }

    Blocks take()
    {
        Blocks taken = std::exchange(m_blocks, Blocks());
        // Blocks under the recorded size count whole.
        taken.lessStallsMs = std::min(taken.longestMs, recordedOverMs);
        for (const Held &held : m_held) {
            const double less = held.ms - m_stalls.heldWithin(held.endMs - held.ms, held.endMs);
            taken.lessStallsMs = std::max(taken.lessStallsMs, less);
            double &phase = m_byPhase[held.phase].lessStallsMs;
            phase = std::max(phase, less);
        }
        m_held.clear();
        return taken;
    }
    // The longest block and own work that ended in each step of the day.
    const std::map<std::string, Blocks> &byPhase() const { return m_byPhase; }
    // Forgets the time since the last tick: the bench's own figures (mallinfo2
    // walks every heap) are not a block of the window's.
    void skip()
    {
        m_sinceTick.restart();
        m_cpuAtTick = threadCpuMs();
        m_queuedAtTick = threadRunQueueMs();
        (void)timedApp()->takeLongest();
    }

private:
    // Blocks of this size and over are kept until their span is taken.
    static constexpr double recordedOverMs = 20;

    struct Held {
        double endMs;
        double ms;
        std::string phase;
    };

    void tick()
    {
        const double gap = double(m_sinceTick.nsecsElapsed()) / 1e6;
        m_sinceTick.restart();
        const double cpu = threadCpuMs();
        const double own = cpu - std::exchange(m_cpuAtTick, cpu);
        const double queuedNow = threadRunQueueMs();
        const double queued = queuedNow - std::exchange(m_queuedAtTick, queuedNow);
        const Delivery longest = timedApp()->takeLongest();
        m_blocks.longestMs = std::max(m_blocks.longestMs, gap);
        m_blocks.ownMs = std::max(m_blocks.ownMs, own);
        Blocks &phase = m_byPhase[g_phase];
        phase.longestMs = std::max(phase.longestMs, gap);
        phase.ownMs = std::max(phase.ownMs, own);
        phase.lessStallsMs = std::max(phase.lessStallsMs, std::min(gap, recordedOverMs));
        const double endMs = monotonicMs();
        if (gap >= recordedOverMs)
            m_held.push_back({endMs, gap, g_phase});
        if (gap > printOverMs() || own > printOverMs() / 2) {
            // The monotonic clock's time of the block's end, to find it in a
            // profile (perf record -k CLOCK_MONOTONIC).
            // What is neither work nor waiting for a core, the thread slept:
            // a lock, a wait for another thread, the bench's own typing.
            std::fprintf(stderr,
                         "block %.0f ms (own work %.0f ms, waiting for a core %.0f ms, asleep %.0f ms) up to %.6f "
                         "during %s; longest event %.0f ms: %s\n",
                         gap, own, queued, std::max(0.0, gap - own - queued), endMs / 1e3, g_phase, longest.ms,
                         longest.what.constData());
        }
    }

    MachineStalls &m_stalls;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_cpuAtTick = 0;
    double m_queuedAtTick = 0;
    Blocks m_blocks;
    std::vector<Held> m_held;
    std::map<std::string, Blocks> m_byPhase;
};

// The day's watchdog, told to forget the bench's own work (the floor's
// write, the figures) on the window's thread.
Watchdog *g_watchdog = nullptr;

void skipBenchWork()
{
    if (g_watchdog)
        g_watchdog->skip();
}

// The load average over the last minute (/proc/loadavg).
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// An 80 mm receipt printer that is listed but not connected: the receipt is
// built, and nothing is kept of it.
class UnpluggedPrinter final : public PrintingService {
public:
    static QString name() { return QStringLiteral("Receipt 80mm"); }
    Result<QList<PrinterInfo>> listPrinters() override
    {
        PrinterInfo printer;
        printer.name = name();
        return QList<PrinterInfo>{printer};
    }
    Status printPdf(const QString &, const QByteArray &, const QString &, const QPageSize &) override
    {
        return Status::failure(QStringLiteral("not connected"));
    }
};

long statusKiB(const char *field)
{
    return AppStart::statusKiB(QCoreApplication::applicationPid(), field);
}

double residentMB()
{
    return double(statusKiB("VmRSS:")) * 1024 / 1e6;
}

double liveHeapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

void writeStore(const QString &folder, int lines)
{
    AppPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    ShopStore::write(lines);
    (void)SharedPreferencesHelper::setBool(StoreKeys::firstRunCompleted, true);
    // Marked as a set-up store is, so that no start of the day writes it whole for its mark.
    (void)SharedPreferencesHelper::setString(StoreKeys::storeHistory, StoreHistory::newMark());
    (void)SharedPreferencesHelper::setString(StoreKeys::countryCode, QStringLiteral("966"));
    (void)SharedPreferencesHelper::setBool(StoreKeys::smartCheckout, true);
    (void)SharedPreferencesHelper::setBool(StoreKeys::autoPrint, true);
}

// The window's thread waits as the application's own event loop does: asleep
// only while nothing is due, woken by the next event. QTest's waits sleep
// 10 ms between rounds of events, and the watchdog counted that as a block.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    // Deletions asked for outside any loop run here, as in QTest's waits.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

// The event loop run for a while, as between a shop's steps.
void pause(int ms)
{
    QElapsedTimer since;
    since.start();
    (void)waitFor([&] { return since.hasExpired(ms); }, ms + 1000);
}

// A hand taps some 100 ms after the screen it taps has shown, at the
// quickest. A tap sent at once would add its handler's work to the block of
// whatever showed the screen: a block no cashier meets.
constexpr int tapGapMs = 100;

void beforeATap()
{
    pause(tapGapMs);
}

// A tap delivered here runs its handler at once on the window's thread; the
// events it posted run before the day's step changes, so that a block is
// told under the step that made it.
bool click(QWidget *widget)
{
    const QPointer<QWidget> target = widget;
    beforeATap();
    if (!target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QCoreApplication::processEvents();
    return true;
}

// The codes of one sale, typed as a scanner types them: digits and Return a
// few milliseconds apart, into whatever has the focus.
void scan(QWidget *window, const QString &code)
{
    // The offscreen platform does not make the main window active again once
    // a dialog has closed, and the focus can stay on the closed dialog; a
    // window manager would give it back to the main window.
    const auto typedHere = [window] {
        QWidget *focused = QApplication::focusWidget();
        return focused && focused->window() == window && focused->isVisible();
    };
    if (!typedHere()) {
        window->activateWindow();
        waitFor(typedHere, 5000);
    }
    QTest::keyClicks(QApplication::focusWidget(), code, Qt::NoModifier, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, 2);
}

QString codeOf(int product)
{
    return ShopStore::stockedProduct(product % ShopStore::productCount).barcode;
}

// The process's minor page faults so far: fresh pages taken, or pages given
// back and taken again (about 18 us each on the development machine).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The page faults of each sale, from the Cash chip to the sale stored.
std::vector<double> g_saleFaults;

// The sale's times in ms: its write, from the job started (the Cash chip's
// tap handled) to its result back on the window's thread, and from the tap
// to the sale stored (the flow's saleStored), which adds the dialog's close,
// the draft and the screen's reset on the window's thread.
struct SaleTimes {
    double writeMs = -1;
    double tapToStoredMs = -1;
};

std::vector<double> g_tapToStored;

std::optional<SaleTimes> sell(CartScreen *screen, int sale)
{
    const int lines = 1 + QRandomGenerator::global()->bounded(8);
    g_phase = "scanning";
    for (int i = 0; i < lines; ++i)
        scan(screen->window(), codeOf(sale * 8 + i));
    if (!waitFor([&] { return appData().sale.cartList.size() == lines && !screen->busy(); }))
        return std::nullopt;
    g_phase = "checkout";
    if (!click(screen->checkoutButton()))
        return std::nullopt;
    PaymentMethodDialog *dialog = nullptr;
    if (!waitFor([&] { return (dialog = qobject_cast<PaymentMethodDialog *>(QApplication::activeModalWidget())); }))
        return std::nullopt;
    auto *cash = dialog->findChild<QAbstractButton *>(QStringLiteral("paymentChip0"));
    auto *flow = screen->findChild<CheckoutFlow *>();
    if (!cash || !flow)
        return std::nullopt;
    beforeATap();
    QElapsedTimer &clock = TimedApplication::sinceStart();
    SaleTimes times;
    const long faultsBefore = minorFaults();
    const qint64 tappedNs = clock.nsecsElapsed();
    qint64 startedNs = -1;
    QObject::connect(flow, &CheckoutFlow::saleStored, flow, [&] {
        const qint64 now = clock.nsecsElapsed();
        times.tapToStoredMs = double(now - tappedNs) / 1e6;
        times.writeMs = double(timedApp()->lastCallOutNs() - startedNs) / 1e6;
        g_saleFaults.push_back(double(minorFaults() - faultsBefore));
    });
    g_phase = "storing the sale";
    QTest::mouseClick(cash, Qt::LeftButton);
    startedNs = clock.nsecsElapsed();
    // Stored, the receipt built and its job over, the second clearing done.
    if (!waitFor([&] { return StoreJob::pending() == 0; }) || times.tapToStoredMs < 0 || times.writeMs <= 0)
        return std::nullopt;
    g_tapToStored.push_back(times.tapToStoredMs);
    // The receipt's job and the second clearing run on the window's thread
    // meanwhile, and may still when the next sale's codes are typed.
    g_phase = "the receipt and the second clearing";
    if (!waitFor([&] { return !screen->busy() && appData().sale.cartList.isEmpty(); }))
        return std::nullopt;
    pause(CartScreen::clearAfterResetMs + 20);
    return times;
}

HomeScreen *homeOf(MainWindow *window)
{
    return window->findChild<HomeScreen *>();
}

// The Sale tab's screen once it shows, with the scan field focused; the tab
// makes its screen afresh whenever it is chosen.
CartScreen *shownSaleTab(MainWindow *window)
{
    CartScreen *screen = nullptr;
    const auto shown = [&] {
        const QList<CartScreen *> screens = window->findChildren<CartScreen *>();
        const auto it = std::find_if(screens.begin(), screens.end(), [](CartScreen *s) { return s->isVisible(); });
        screen = it == screens.end() ? nullptr : *it;
        return screen != nullptr;
    };
    if (!waitFor(shown))
        return nullptr;
    window->activateWindow();
    screen->scanField()->setFocus();
    return screen;
}


// A return of one line of the newest sale as a shop makes it: the More tab,
// the sold-items list (its day's lines), the sale's invoice, one line picked,
// RETURN, YES, back to the home screen and the Sale tab. The new Sale tab's
// screen, or nothing when a step did not come.
CartScreen *returnThroughTheList(MainWindow *window)
{
    HomeScreen *home = homeOf(window);
    if (!home)
        return nullptr;
    g_phase = "return: the More tab";
    click(home->tabBar()->item(HomeScreen::moreTab));
    MoreScreen *more = nullptr;
    if (!waitFor([&] { return (more = window->findChild<MoreScreen *>()) && more->isVisible(); }))
        return nullptr;
    g_phase = "return: the sales list opening";
    click(more->itemButton(MoreScreen::salesPage));
    QPointer<SalesList> list;
    if (!waitFor([&] { return (list = window->findChild<SalesList *>()) && list->isVisible(); }))
        return nullptr;
    g_phase = "return: the sales list loading";
    if (!waitFor([&] { return list && !list->isBusy() && list->soldItems().shownCount() > 0; }))
        return nullptr;
    g_phase = "return: picking a line";
    const qsizetype before = list->soldItems().lines().size();
    beforeATap();
    list->tapInvoiceCell(0);
    beforeATap();
    list->tapRowHeader(0);
    if (!waitFor([&] { return list->returnButton()->isVisible() && list->returnButton()->isEnabled(); }))
        return nullptr;
    click(list->returnButton());
    ConfirmDialog *question = nullptr;
    if (!waitFor([&] { return (question = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget())); }))
        return nullptr;
    bool ended = false;
    QObject::connect(list.data(), &SalesList::actionEnded, list.data(), [&ended] { ended = true; });
    g_phase = "return: stored and shown";
    click(question->yesButton());
    if (!waitFor([&] { return ended; }) || list->soldItems().lines().size() != before - 1)
        return nullptr;
    g_phase = "return: back to the Sale tab";
    click(list->appBar()->backArrow());
    if (!waitFor([&] { return !list && home->isVisible(); }))
        return nullptr;
    click(home->tabBar()->item(HomeScreen::saleTab));
    CartScreen *screen = shownSaleTab(window);
    g_phase = "after the return";
    return screen;
}

bool purchase(int n)
{
    g_phase = "purchase";
    ShopStore::fillPurchaseBasket(n * 3 + 20000);
    PurchaseBasket::Header header;
    header.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    header.invoiceNo = QString::number(90000 + n);
    const PurchaseCheckout::PurchaseDraft draft =
        PurchaseCheckout::draftPurchase(header, {QStringLiteral("Cash"), 123.0});
    bool ok = false;
    StoreJob::run([draft] { return PurchaseCheckout::storePurchase(draft); },
                  [&ok](const PurchaseCheckout::Outcome &outcome) {
                      PurchaseCheckout::showStored(outcome);
                      ok = outcome.ok();
                  });
    return waitFor([] { return StoreJob::pending() == 0; }) && ok;
}

int daySales()
{
    const int sales = qEnvironmentVariableIntValue("TINDREL_DAY_SALES");
    return sales > 0 ? sales : 200;
}

int returnEvery()
{
    bool set = false;
    const int every = qEnvironmentVariableIntValue("TINDREL_DAY_RETURN_EVERY", &set);
    return set ? std::max(every, 0) : 100;
}

// Every tenth sale is paired with the floor: the store file's bytes as they
// then stand, written again as the store writes (bench_floor.h).
constexpr int pairEvery = 10;

double timedFloor(const QString &storeFile, const QString &folder)
{
    QFile file(storeFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    file.close();
    QElapsedTimer clock;
    clock.start();
    writeFloorOnce(bytes, QFile::encodeName(storeFile), QFile::encodeName(folder));
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    skipBenchWork();
    return ms;
}

struct DayFolder {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/sales-day-bench-XXXXXX")};
    QString storeFile() const { return dir.path() + QStringLiteral("/data/tindrel_store.json"); }
};

void BM_SalesDay(benchmark::State &state)
{
    DayFolder folder;
    const QByteArray path = QFile::encodeName(folder.dir.path());
    if (!ChildProcess::runThisProgram({"sales_day_bench", writeFlag, path, QByteArray::number(storedLines())})) {
        state.SkipWithError("the store could not be written");
        return;
    }
    const double startFileMB = double(QFile(folder.storeFile()).size()) / 1e6;
    AppPaths::setDataFolderOverride(folder.dir.path() + QStringLiteral("/data"));
    QDir().mkpath(folder.dir.path() + QStringLiteral("/Documents"));
    AppPaths::setDocumentsFolderOverride(folder.dir.path() + QStringLiteral("/Documents"));

    UnpluggedPrinter printer;
    PrintSeams::current().printing = &printer;
    const int sales = daySales();
    std::vector<double> blocks;
    std::vector<double> blocksLessStalls;
    std::vector<double> ownWork;
    std::vector<double> machineStalls;
    std::vector<double> loads;
    PairedRounds rounds;
    const int returns = returnEvery();
    double afterStartMB = 0;
    for (auto _ : state) {
        // As main() starts the application.
        MyApp myApp;
        myApp.setUp(*qApp);
        registerRoutes();
        StoreLoad::start();
        MainWindow *window = myApp.createMainWindow();
        window->showAtStart();
        CartScreen *screen = nullptr;
        if (!waitFor([&] { return (screen = window->findChild<CartScreen *>()) && screen->isVisible(); })) {
            state.SkipWithError("the Sale tab did not show");
            return;
        }
        window->activateWindow();
        screen->scanField()->setFocus();
        GlobalPrinters &printers = globalPrinters();
        printers.printerList = printer.listPrinters().value();
        printers.receiptPrinterName = UnpluggedPrinter::name();
        printers.receiptPrinterIndex = 0;
        printers.is80mmPrinter = true;
        pause(1000);
        afterStartMB = residentMB();

        MachineStalls stalls;
        Watchdog watchdog(stalls);
        g_watchdog = &watchdog;
        QElapsedTimer clock;
        clock.start();
        // A line every 100 sales; TINDREL_DAY_REPORT sets another step.
        const int report = qEnvironmentVariableIntValue("TINDREL_DAY_REPORT") > 0
                               ? qEnvironmentVariableIntValue("TINDREL_DAY_REPORT")
                               : 100;
        const QString dataFolder = folder.dir.path() + QStringLiteral("/data");
        for (int sale = 1; sale <= sales; ++sale) {
            std::optional<SaleTimes> saleMs;
            if (sale % pairEvery == 0) {
                double floorMs = -1;
                rounds.round(
                    [&] {
                        saleMs = sell(screen, sale);
                        return saleMs ? saleMs->writeMs : -1;
                    },
                    [&] { return floorMs = timedFloor(folder.storeFile(), dataFolder); });
                if (floorMs < 0)
                    saleMs.reset();
            } else {
                saleMs = sell(screen, sale);
            }
            if (!saleMs) {
                state.SkipWithError(qPrintable(QStringLiteral("sale %1 did not complete").arg(sale)));
                return;
            }

            if (returns > 0 && sale % returns == 0 && !(screen = returnThroughTheList(window))) {
                state.SkipWithError(qPrintable(QStringLiteral("the return after sale %1 did not complete").arg(sale)));
                return;
            }
            if (sale % 200 == 0 && !purchase(sale / 200)) {
                state.SkipWithError("the purchase failed");
                return;
            }
            if (sale % report == 0 || sale == sales) {
                const Watchdog::Blocks taken = watchdog.take();
                const double stalled = stalls.takeLongest();
                const double load = loadAverage();
                blocks.push_back(taken.longestMs);
                blocksLessStalls.push_back(taken.lessStallsMs);
                ownWork.push_back(taken.ownMs);
                machineStalls.push_back(stalled);
                loads.push_back(load);
                std::fprintf(stderr,
                             "%5d sales, %6.1f s: resident %.1f MB, live heap %.1f MB, longest block %.0f ms "
                             "(longest own work %.0f ms; %.0f ms less the machine's stalls, the longest %.0f ms), "
                             "load %.2f, %lld widgets, %lld objects in the window\n",
                             sale, double(clock.elapsed()) / 1000, residentMB(), liveHeapMB(), taken.longestMs,
                             taken.ownMs, taken.lessStallsMs, stalled, load, qint64(QApplication::allWidgets().size()),
                             qint64(window->findChildren<QObject *>().size()));
                watchdog.skip();
            }
        }
        for (const auto &[phase, taken] : watchdog.byPhase())
            std::fprintf(stderr,
                         "longest block during %s: %.0f ms (own work %.0f ms; %.0f ms less the machine's stalls)\n",
                         phase.c_str(), taken.longestMs, taken.ownMs, taken.lessStallsMs);
        g_watchdog = nullptr;
        g_phase = "end of the day";
        pause(1000);
        // For a heap profiler: what is still held after the day shows as
        // held at exit (heaptrack, then heaptrack_print --diff of two days).
        if (qEnvironmentVariableIsSet("TINDREL_DAY_EXIT_AFTER"))
            std::_Exit(0);
        state.counters["day_s"] = double(clock.elapsed()) / 1000;
    }
    const double dayMB = residentMB();
    const double heapMB = liveHeapMB();
    const double endFileMB = double(QFile(folder.storeFile()).size()) / 1e6;
    const std::optional<AppStart::Figures> fresh = AppStart::startToHome(folder.storeFile());
    if (!fresh) {
        state.SkipWithError("the executable did not reach the home screen on the day's store");
        return;
    }
    state.counters["sales"] = sales;
    state.counters["file_MB_before"] = startFileMB;
    state.counters["file_MB_after"] = endFileMB;
    state.counters["resident_MB_after_start"] = afterStartMB;
    state.counters["resident_MB_after_day"] = dayMB;
    state.counters["live_heap_MB_after_day"] = heapMB;
    state.counters["fresh_start_peak_MB"] = fresh->peakMB;
    state.counters["day_per_fresh_peak"] = dayMB / fresh->peakMB;
    state.counters["longest_block_ms"] = *std::max_element(blocks.begin(), blocks.end());
    state.counters["median_block_ms"] = median(blocks);
    state.counters["longest_own_work_ms"] = *std::max_element(ownWork.begin(), ownWork.end());
    const auto spansOver50 = [](const std::vector<double> &longest) {
        return double(std::count_if(longest.begin(), longest.end(), [](double ms) { return ms >= 50; }));
    };
    state.counters["spans_with_a_block_of_50_ms"] = spansOver50(blocks);
    state.counters["longest_block_less_stalls_ms"] =
        *std::max_element(blocksLessStalls.begin(), blocksLessStalls.end());
    state.counters["spans_with_a_block_of_50_ms_less_stalls"] = spansOver50(blocksLessStalls);
    state.counters["longest_machine_stall_ms"] = *std::max_element(machineStalls.begin(), machineStalls.end());
    state.counters["load_min"] = *std::min_element(loads.begin(), loads.end());
    state.counters["load_max"] = *std::max_element(loads.begin(), loads.end());
    state.counters["return_every"] = returns;
    if (!g_saleFaults.empty())
        state.counters["sale_page_faults"] = median(g_saleFaults);
    if (!rounds.op.empty()) {
        reportOrders(state, rounds, "sale_");
        state.counters["sale_ms"] = median(rounds.op);
        state.counters["tap_to_stored_ms"] = median(g_tapToStored);
        state.counters["floor_ms"] = median(rounds.floor);
        state.counters["sale_per_floor"] = median(rounds.op) / median(rounds.floor);
        state.counters["paired_rounds"] = double(rounds.op.size());
    }
}

} // namespace

BENCHMARK(BM_SalesDay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], writeFlag) == 0) {
        writeStore(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    // As main() does, before any thread starts.
    ProcessMemory::settle();
    if (qEnvironmentVariableIsSet("TINDREL_DAY_ARENA_MAX"))
        mallopt(M_ARENA_MAX, qEnvironmentVariableIntValue("TINDREL_DAY_ARENA_MAX"));
    if (qEnvironmentVariableIsSet("TINDREL_DAY_TRIM_THRESHOLD"))
        mallopt(M_TRIM_THRESHOLD, qEnvironmentVariableIntValue("TINDREL_DAY_TRIM_THRESHOLD"));
    DebugLog::silenceToolkit("the day of sales runs offscreen: set QT_QPA_PLATFORM=offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    DebugLog::toolkitStarted();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
