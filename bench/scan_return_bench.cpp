// A scanner's Return on the Sale tab with 100,000 products in the
// catalogue: how long the window's thread works from the Return's key press
// to the basket showing what the scan did.
//
// The application is started as main() starts it (the splash, the home
// screen, the Sale tab) on a store of 100,000 products, most with EAN-13
// codes, one in twenty an EAN-8 and one in twenty a UPC-A, loaded as the
// application loads them, its window maximised on a 1366 x 768 screen. The
// keys are sent as the window system sends them (tests/support/key_typing.h:
// each key event carries the time the bench chose, to whatever has the
// focus), so the scan is told and handled by the real screen, whatever the
// rule that tells it.
//
// Each round types a code, then times the Return on the window's thread:
// - the Return: from the shortcut check that precedes the press to the end
//   of the press's own delivery;
// - other work: every event the thread delivered after it until the one in
//   which the scan's outcome appeared (the Return's release, the redraws it
//   asked for);
// - shown: from the start of the event in which the outcome appeared (the
//   scanned text comes due after the screen's fixed wait,
//   BasketScreen::scanDelayMs) to the end of the event that painted the new
//   line, or the toast of a refused code.
// Their sum is the round's time (manual time); the wall time from the Return
// to the paint, the fixed wait included, is given beside it, and the thread's
// CPU time over the same spans. Events are timed in the application's
// notify(): the fixed wait, in which the thread sleeps, is not summed. The
// cursor does not blink, so that its redraws are not counted.
//
// The cases: a product's code at 5 ms a key into the scan field; the same
// typed into the last line's quantity field; a person's digit 20 ms before a
// product's code at 30 ms a key (time cannot tell whether the digit is the
// code's); a code no product has, at 5 ms a key with two keys 80 ms late; a
// code no product has whose last six digits are 0s, one of them 140 ms late
// (a run of one digit, not a key held down); a product's code whose "00"
// comes as a key marked as a repeat, sharing its time with the key before.
//
// Every scan of a product adds a new line: the basket holds one to ten lines,
// emptied (CartScreen::clearBasket, which reads the products again, then the
// drawer's refill, which builds the barcode index again) and given a first
// line outside the timing when it has ten. The rounds whose line made the
// list scroll are given apart, as painting the scrolled list costs most.
//
// `make bench` runs 25 rounds a case; TINDREL_SCAN_ROUNDS sets another count,
// TINDREL_SCAN_SCREEN another screen (1920x1080), TINDREL_SCAN_TRACE prints
// every event of each round.
// `scan_return_bench --write-store <folder>` writes the store alone.
#include "app/routes.h"
#include "core/backup/store_history.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/process_memory.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/basket_row.h"
#include "ui/sales/cart_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/widgets/toast.h"

#include "child_process.h"
#include "support/key_typing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char *writeFlag = "--write-store";
constexpr int productCount = 100000;
constexpr int categoryCount = 100;
// A sale's basket: the rounds add lines two to ten.
constexpr int linesPerBasket = 10;
// How long a round may wait for its scan's outcome.
constexpr int roundTimeoutMs = 5000;

int rounds()
{
    const int n = qEnvironmentVariableIntValue("TINDREL_SCAN_ROUNDS");
    return n > 0 ? n : 25;
}

// ---- the catalogue --------------------------------------------------------------

// `body` with its GTIN check digit (EAN-8, UPC-A, EAN-13).
QString withCheckDigit(const QString &body)
{
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const int digit = body.at(body.size() - 1 - i).digitValue();
        sum += i % 2 == 0 ? 3 * digit : digit;
    }
    return body + QString::number((10 - sum % 10) % 10);
}

// The code of product `i`: spread over the numbers as real codes are (a
// multiplier prime to 10 keeps them distinct), under a few country prefixes.
QString codeOf(int i)
{
    if (i % 20 == 0)
        return withCheckDigit(QStringLiteral("628%1").arg((qint64(i / 20) * 7919) % 10000, 4, 10, QLatin1Char('0')));
    if (i % 20 == 1)
        return withCheckDigit(QStringLiteral("0%1").arg((qint64(i) * 7919) % 10000000000LL, 10, 10, QLatin1Char('0')));
    static const char *const prefixes[] = {"628", "629", "622", "400", "890", "690"};
    return withCheckDigit(QString::fromLatin1(prefixes[(i / 2) % 6])
                          + QStringLiteral("%1").arg((qint64(i) * 7919) % 1000000000, 9, 10, QLatin1Char('0')));
}

bool hasThirteenDigits(int i)
{
    return i % 20 >= 2;
}

// A valid EAN-13 no product has: no product's code starts with 759.
QString unknownCode(int n)
{
    return withCheckDigit(QStringLiteral("759%1").arg((qint64(n) * 7919) % 1000000000, 9, 10, QLatin1Char('0')));
}

ProductsModel product(int i)
{
    ProductsModel p;
    p.barcode = codeOf(i);
    p.item = QStringLiteral("Product %1").arg(i);
    p.category = QStringLiteral("Category %1").arg(i % categoryCount + 1);
    p.itemQty = 1000000.0;
    p.cost = 0.85;
    p.price = 1.5 + (i % 20) * 0.5;
    p.taxRate = 15.0;
    return p;
}

void writeStore(const QString &folder)
{
    AppPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    QList<ProductsModel> products;
    products.reserve(productCount);
    for (int i = 0; i < productCount; ++i)
        products.append(product(i));
    QList<ProductCategoryModel> categories;
    for (int i = 0; i < categoryCount; ++i) {
        ProductCategoryModel c;
        c.categoryCode = i + 1;
        c.categoryName = QStringLiteral("Category %1").arg(i + 1);
        categories.append(c);
    }
    (void)SharedPreferencesHelper::setString(StoreKeys::businessName, QStringLiteral("AL NOOR MARKET"));
    (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QStringLiteral("1"));
    (void)SharedPreferencesHelper::setString(StoreKeys::categories, ProductCategoryModel::listToText(categories));
    (void)SharedPreferencesHelper::setBool(StoreKeys::firstRunCompleted, true);
    // Marked as a set-up store is, so that the start does not write it whole for its mark.
    (void)SharedPreferencesHelper::setString(StoreKeys::storeHistory, StoreHistory::newMark());
    (void)SharedPreferencesHelper::setString(StoreKeys::countryCode, QStringLiteral("966"));
    // Last: each write above is of the whole file.
    (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(products));
}

// ---- timing the window's thread --------------------------------------------------

// One round: the Return's delivery, the window's thread's work after it, and
// the event in which the outcome appeared up to the one that painted it.
struct ReturnWatch {
    // What shows the scan's outcome once it does (the new line's row, a
    // toast), else nullptr.
    std::function<QWidget *()> shown;
    std::function<void()> finished;

    qint64 returnStartNs = -1;
    qint64 returnEndNs = -1;
    qint64 otherWorkNs = 0;
    int otherEvents = 0;
    qint64 outcomeStartNs = -1;
    qint64 outcomeEndNs = -1;
    qint64 paintedStartNs = -1;
    qint64 paintedEndNs = -1;
    // The window's thread's CPU time over the same spans.
    qint64 returnCpuNs = 0;
    qint64 otherCpuNs = 0;
    qint64 shownCpuStartNs = -1;
    qint64 shownCpuNs = 0;
    QPointer<QWidget> target;
    bool targetPainted = false;

    bool done() const { return paintedEndNs >= 0; }

    // TINDREL_SCAN_TRACE: every event of the round, with its receiver.
    static bool tracing()
    {
        static const bool on = qEnvironmentVariableIsSet("TINDREL_SCAN_TRACE");
        return on;
    }
    QStringList trace;

    void delivered(const char *receiverClass, const QEvent *event, qint64 startNs, qint64 endNs, qint64 cpuStartNs,
                   qint64 cpuEndNs)
    {
        if (done())
            return;
        const QEvent::Type type = event->type();
        const bool returnKey = (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
                               && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Return;
        if (returnKey && returnStartNs < 0)
            returnStartNs = startNs;
        if (tracing() && returnStartNs >= 0)
            trace << QStringLiteral("  at %1 ms: %2 ms, event %3 to %4")
                         .arg(double(startNs - returnStartNs) / 1e6, 0, 'f', 2)
                         .arg(double(endNs - startNs) / 1e6, 0, 'f', 2)
                         .arg(int(type))
                         .arg(QString::fromLatin1(receiverClass));
        if (returnEndNs < 0) {
            if (!returnKey)
                return;
            returnCpuNs += cpuEndNs - cpuStartNs;
            if (type == QEvent::KeyPress) {
                returnEndNs = endNs;
                // Handled within the press itself.
                if (QWidget *outcome = shown()) {
                    outcomeStartNs = outcomeEndNs = endNs;
                    shownCpuStartNs = cpuEndNs;
                    target = outcome;
                }
            }
            return;
        }
        if (outcomeStartNs < 0) {
            if (QWidget *outcome = shown()) {
                outcomeStartNs = startNs;
                outcomeEndNs = endNs;
                shownCpuStartNs = cpuStartNs;
                target = outcome;
                targetPainted = false;
            } else {
                otherWorkNs += endNs - startNs;
                otherCpuNs += cpuEndNs - cpuStartNs;
                ++otherEvents;
                return;
            }
        }
        if (targetPainted) {
            paintedStartNs = startNs;
            paintedEndNs = endNs;
            shownCpuNs = cpuEndNs - shownCpuStartNs;
            if (finished)
                finished();
        }
    }

    void painted(QObject *receiver)
    {
        if (!target || !receiver->isWidgetType())
            return;
        auto *widget = static_cast<QWidget *>(receiver);
        if (widget == target || target->isAncestorOf(widget))
            targetPainted = true;
    }
};

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    void watch(ReturnWatch *watch) { m_watch = watch; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_watch && event->type() == QEvent::Paint)
            m_watch->painted(receiver);
        if (m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        // The receiver may be gone once the event is delivered.
        const char *receiverClass = receiver->metaObject()->className();
        const qint64 cpuStart = m_watch ? threadCpuNs() : 0;
        const qint64 start = m_clock.nsecsElapsed();
        const bool done = QApplication::notify(receiver, event);
        const qint64 end = m_clock.nsecsElapsed();
        const qint64 cpuEnd = m_watch ? threadCpuNs() : 0;
        --m_depth;
        if (m_watch)
            m_watch->delivered(receiverClass, event, start, end, cpuStart, cpuEnd);
        return done;
    }

private:
    ReturnWatch *m_watch = nullptr;
    int m_depth = 0;
    QElapsedTimer m_clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

TimedApplication *timedApp()
{
    return static_cast<TimedApplication *>(qApp);
}

// The window's thread waits as the application's own event loop does.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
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

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

class NoPrinters final : public PrintingService {
public:
    Result<QList<PrinterInfo>> listPrinters() override { return QList<PrinterInfo>{}; }
    Status printPdf(const QString &, const QByteArray &, const QString &, const QPageSize &) override
    {
        return Status::failure(QStringLiteral("no printer"));
    }
};

// ---- the shop ---------------------------------------------------------------------

// The application started once on the store, for every case.
struct Shop {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/scan-return-bench-XXXXXX")};
    NoPrinters printer;
    std::unique_ptr<MyApp> app;
    MainWindow *window = nullptr;
    QPointer<CartScreen> screen;
    KeyTyping::Keyboard keys;
    // Scans of products so far: each picks another product.
    int picked = 0;
    QString error;

    Shop()
    {
        const QByteArray path = QFile::encodeName(dir.path());
        if (!ChildProcess::runThisProgram({"scan_return_bench", writeFlag, path})) {
            error = QStringLiteral("the store could not be written");
            return;
        }
        AppPaths::setDataFolderOverride(dir.path() + QStringLiteral("/data"));
        QDir().mkpath(dir.path() + QStringLiteral("/Documents"));
        AppPaths::setDocumentsFolderOverride(dir.path() + QStringLiteral("/Documents"));
        PrintSeams::current().printing = &printer;
        // As main() starts the application.
        app = std::make_unique<MyApp>();
        app->setUp(*qApp);
        QApplication::setCursorFlashTime(0);
        registerRoutes();
        StoreLoad::start();
        window = app->createMainWindow();
        window->showAtStart();
        if (!waitFor([&] { return (screen = window->findChild<CartScreen *>()) && screen->isVisible(); })) {
            error = QStringLiteral("the Sale tab did not show");
            return;
        }
        // The start's backup, the drawer and its refill done.
        QThreadPool::globalInstance()->waitForDone();
        pause(1000);
        window->activateWindow();
        if (!waitFor([&] { return QApplication::activeWindow() == window; }, 5000)) {
            error = QStringLiteral("the window did not become active");
            return;
        }
        if (appData().catalogue.products.size() != productCount)
            error = QStringLiteral("the catalogue holds %1 products").arg(appData().catalogue.products.size());
        else if (QApplication::activeModalWidget())
            error = QStringLiteral("a dialog is open over the Sale tab");
    }

    ~Shop()
    {
        // The window goes before the data folder.
        app.reset();
        PrintSeams::current().printing = nullptr;
    }

    // The row that shows the line of `code`, or nullptr.
    BasketRow *rowOf(const QString &code) const
    {
        const QString shownCode = QStringLiteral(": ") + code;
        BasketList *list = screen->basketList();
        for (int i = list->rowCount() - 1; i >= 0; --i) {
            const auto *label = list->row(i)->findChild<QLabel *>(QStringLiteral("rowCode"));
            if (label && label->text().endsWith(shownCode))
                return list->row(i);
        }
        return nullptr;
    }

    int lines() const { return int(appData().sale.cartList.size()); }

    // The next product with a 13-digit code that `fits`.
    QString nextCode(const std::function<bool(const QString &)> &fits = {})
    {
        for (;;) {
            const int i = int((qint64(picked++) * 7919 + 13) % productCount);
            if (!hasThirteenDigits(i))
                continue;
            const QString code = codeOf(i);
            if ((!fits || fits(code)) && !rowOf(code))
                return code;
        }
    }

    // Digits and Return at 5 ms a key into the scan field, untimed, and the line shown.
    bool scanUntimed(const QString &code)
    {
        screen->scanField()->setFocus(Qt::OtherFocusReason);
        keys.type(code, 5);
        return waitFor([&] { return rowOf(code) != nullptr; }, roundTimeoutMs);
    }

    // The basket as a round finds it: one to nine lines, no toast, the
    // typing's field focused and empty where it is the scan field.
    bool prepare(bool intoQuantity)
    {
        if (lines() >= linesPerBasket) {
            const int refills = screen->drawerRefills();
            screen->clearBasket();
            if (!waitFor([&] { return screen->drawerRefills() > refills && lines() == 0; }))
                return false;
        }
        if (lines() == 0 && !scanUntimed(nextCode()))
            return false;
        Toast::dismiss();
        screen->scanField()->clear();
        pause(20);
        QWidget *field = screen->scanField();
        if (intoQuantity) {
            BasketList *list = screen->basketList();
            field = list->row(list->rowCount() - 1)->quantityField();
        }
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return QApplication::focusWidget() == field;
    }
};

std::unique_ptr<Shop> g_shop;

Shop *shop()
{
    if (!g_shop)
        g_shop = std::make_unique<Shop>();
    return g_shop.get();
}

// ---- typing -------------------------------------------------------------------------

// A key of the code: its gap after the key before, and whether the window
// system marks it as a repeat.
struct Stroke {
    QChar character;
    int gapMs = 5;
    bool repeat = false;
};

QList<Stroke> evenly(const QString &code, int gapMs)
{
    QList<Stroke> strokes;
    for (QChar c : code)
        strokes.append({c, gapMs, false});
    return strokes;
}

Qt::Key digitKey(QChar c)
{
    return Qt::Key(Qt::Key_0 + c.digitValue());
}

void typeStrokes(KeyTyping::Keyboard &keys, const QList<Stroke> &strokes)
{
    keys.pause(KeyTyping::quietMs);
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        const Stroke &s = strokes.at(i);
        // A repeat comes in the millisecond of the key before, as X gives a
        // release and the next press that share one.
        keys.press(digitKey(s.character), QString(s.character), i == 0 || s.repeat ? 0 : s.gapMs, s.repeat);
    }
}

// ---- the cases ----------------------------------------------------------------------

struct Case {
    const char *name;
    bool intoQuantity = false;
    // The keys of the round and the code whose line it should add; an empty
    // code when the scan should be refused.
    std::function<QList<Stroke>(Shop &, QString &expected)> keys;
    int returnGapMs = 5;
};

struct Figures {
    std::vector<double> returnMs;
    std::vector<double> otherMs;
    std::vector<double> shownMs;
    std::vector<double> totalMs;
    std::vector<double> totalCpuMs;
    std::vector<double> handleMs;
    std::vector<double> paintMs;
    std::vector<double> wallMs;
    std::vector<double> otherEvents;
    // The rounds whose new line made the basket scroll, and the others.
    std::vector<double> scrolledTotalMs;
    std::vector<double> stillTotalMs;
    int asExpected = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

void report(benchmark::State &state, const Figures &f)
{
    const auto three = [&](const char *name, const std::vector<double> &v) {
        state.counters[std::string(name) + "_median_ms"] = median(v);
        state.counters[std::string(name) + "_p99_ms"] = percentile(v, 0.99);
        state.counters[std::string(name) + "_max_ms"] = *std::max_element(v.begin(), v.end());
    };
    three("total", f.totalMs);
    three("return", f.returnMs);
    three("shown", f.shownMs);
    three("own_cpu", f.totalCpuMs);
    state.counters["handle_median_ms"] = median(f.handleMs);
    state.counters["paint_median_ms"] = median(f.paintMs);
    state.counters["other_median_ms"] = median(f.otherMs);
    state.counters["other_max_ms"] = *std::max_element(f.otherMs.begin(), f.otherMs.end());
    state.counters["other_events_median"] = median(f.otherEvents);
    state.counters["return_to_paint_median_ms"] = median(f.wallMs);
    state.counters["as_expected"] = double(f.asExpected) / double(f.totalMs.size());
    state.counters["scrolled_rounds"] = double(f.scrolledTotalMs.size());
    if (!f.scrolledTotalMs.empty())
        state.counters["total_scrolled_median_ms"] = median(f.scrolledTotalMs);
    if (!f.stillTotalMs.empty())
        state.counters["total_unscrolled_median_ms"] = median(f.stillTotalMs);
    state.counters["load"] = loadAverage();
}

void runCase(benchmark::State &state, const Case &c)
{
    Shop *s = shop();
    if (!s->error.isEmpty()) {
        state.SkipWithError(qPrintable(s->error));
        return;
    }
    Figures figures;
    // The first few rounds whose outcome was not the expected one are told.
    int unexpected = 0;
    for (auto _ : state) {
        if (!s->prepare(c.intoQuantity)) {
            state.SkipWithError("the basket could not be made ready for the round");
            return;
        }
        QString expected;
        const QList<Stroke> strokes = c.keys(*s, expected);
        typeStrokes(s->keys, strokes);

        ReturnWatch watch;
        const int linesBefore = s->lines();
        const int scrolledBefore = s->screen->basketList()->verticalScrollBar()->value();
        watch.shown = [&]() -> QWidget * {
            if (!expected.isEmpty()) {
                if (BasketRow *row = s->rowOf(expected))
                    return row;
            }
            return Toast::current();
        };
        QEventLoop loop;
        watch.finished = [&loop] { loop.quit(); };
        timedApp()->watch(&watch);
        s->keys.press(Qt::Key_Return, QStringLiteral("\r"), c.returnGapMs);
        if (!watch.done()) {
            QTimer::singleShot(roundTimeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        timedApp()->watch(nullptr);
        if (!watch.done()) {
            state.SkipWithError(watch.outcomeStartNs < 0 ? "the scan showed no outcome"
                                                         : "the scan's outcome was never painted");
            return;
        }
        const double returnMs = double(watch.returnEndNs - watch.returnStartNs) / 1e6;
        const double otherMs = double(watch.otherWorkNs) / 1e6;
        const double shownMs = double(watch.paintedEndNs - watch.outcomeStartNs) / 1e6;
        const double totalMs = returnMs + otherMs + shownMs;
        figures.returnMs.push_back(returnMs);
        figures.otherMs.push_back(otherMs);
        figures.shownMs.push_back(shownMs);
        figures.totalMs.push_back(totalMs);
        figures.totalCpuMs.push_back(double(watch.returnCpuNs + watch.otherCpuNs + watch.shownCpuNs) / 1e6);
        figures.handleMs.push_back(double(watch.outcomeEndNs - watch.outcomeStartNs) / 1e6);
        figures.paintMs.push_back(double(watch.paintedEndNs - watch.paintedStartNs) / 1e6);
        figures.wallMs.push_back(double(watch.paintedEndNs - watch.returnStartNs) / 1e6);
        figures.otherEvents.push_back(watch.otherEvents);
        if (s->screen->basketList()->verticalScrollBar()->value() != scrolledBefore)
            figures.scrolledTotalMs.push_back(totalMs);
        else
            figures.stillTotalMs.push_back(totalMs);
        const bool lineAdded = s->lines() == linesBefore + 1 && !expected.isEmpty() && s->rowOf(expected);
        const bool refused = expected.isEmpty() && s->lines() == linesBefore && Toast::current();
        if (lineAdded || refused) {
            ++figures.asExpected;
        } else if (++unexpected <= 3) {
            QString typed;
            for (const Stroke &stroke : strokes)
                typed += stroke.character;
            const QLabel *toast = Toast::current();
            std::fprintf(stderr, "%s: %s typed, %s\n", c.name, qPrintable(typed),
                         toast ? qPrintable(QStringLiteral("the toast \"%1\"").arg(toast->text()))
                               : qPrintable(QStringLiteral("%1 lines after %2").arg(s->lines()).arg(linesBefore)));
        }
        state.SetIterationTime(totalMs / 1e3);
        if (ReturnWatch::tracing())
            std::fprintf(stderr, "%s, %d lines before, a round of %.2f ms:\n%s\n", c.name, linesBefore, totalMs,
                         qPrintable(watch.trace.join(QLatin1Char('\n'))));
    }
    report(state, figures);
}

const Case cases[] = {
    {"ProductCode5msIntoScanField", false,
     [](Shop &s, QString &expected) {
         expected = s.nextCode();
         return evenly(expected, 5);
     }},
    {"ProductCode5msIntoLineQuantity", true,
     [](Shop &s, QString &expected) {
         expected = s.nextCode();
         return evenly(expected, 5);
     }},
    {"PersonsDigitThenProductCode30ms", false,
     [](Shop &s, QString &expected) {
         expected = s.nextCode();
         QList<Stroke> strokes{{QLatin1Char('7'), 0, false}};
         QList<Stroke> code = evenly(expected, 30);
         code.first().gapMs = 20;
         return strokes + code;
     },
     30},
    {"UnknownCode5msTwoKeysLate", false,
     [](Shop &s, QString &expected) {
         expected.clear();
         QList<Stroke> strokes = evenly(unknownCode(s.picked++), 5);
         strokes[3].gapMs = 80;
         strokes[9].gapMs = 80;
         return strokes;
     }},
    {"UnknownCodeEndingInZeros5msOneLate", false,
     [](Shop &s, QString &expected) {
         expected.clear();
         QList<Stroke> strokes =
             evenly(QStringLiteral("759%1000000").arg(s.picked++ % 10000, 4, 10, QLatin1Char('0')), 5);
         strokes[9].gapMs = 140;
         return strokes;
     }},
    {"ProductCode5msWithRepeatedZero", false,
     [](Shop &s, QString &expected) {
         expected = s.nextCode([](const QString &code) {
             return code.contains(QStringLiteral("00")) && !code.contains(QStringLiteral("000"));
         });
         QList<Stroke> strokes = evenly(expected, 5);
         const qsizetype second = expected.indexOf(QStringLiteral("00")) + 1;
         strokes[second].gapMs = 0;
         strokes[second].repeat = true;
         return strokes;
     }},
};

// The screen the window is maximised on: a till's 1366 x 768 monitor unless
// TINDREL_SCAN_SCREEN gives another (1920x1080). The rows the basket shows,
// and so what a scan paints, follow its height.
QByteArray offscreenScreen(const QString &folder)
{
    const QList<QByteArray> size = qgetenv("TINDREL_SCAN_SCREEN").split('x');
    const int width = size.size() == 2 ? size.at(0).toInt() : 1366;
    const int height = size.size() == 2 ? size.at(1).toInt() : 768;
    const QString path = folder + QStringLiteral("/screens.json");
    QFile file(path);
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral(R"({"screens": [{"name": "till", "x": 0, "y": 0, "width": %1, "height": %2, )"
                              R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    return QFile::encodeName(path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], writeFlag) == 0) {
        writeStore(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // As main() does, before any thread starts.
    ProcessMemory::settle();
    DebugLog::silenceToolkit("the scan bench runs offscreen: set QT_QPA_PLATFORM=offscreen");
    QTemporaryDir screens;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QByteArray config = offscreenScreen(screens.path());
        qputenv("QT_QPA_PLATFORM", config.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + config);
    }
    TimedApplication app(argc, argv);
    DebugLog::toolkitStarted();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Case &c : cases) {
        benchmark::RegisterBenchmark((std::string("BM_ScanReturn/") + c.name).c_str(),
                                     [&c](benchmark::State &state) { runCase(state, c); })
            ->Iterations(rounds())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shop.reset();
    return 0;
}
