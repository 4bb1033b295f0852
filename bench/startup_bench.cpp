// Start-up with three years of trade: from the start of the store's load to
// the home screen being ready (the first-run question, the users and settings
// the splash loads, the lists the home screen decodes), next to the floor of
// reading the store file and parsing it with the same parser, in the same run.
// The peak resident memory of one whole start, the backup at home start
// included, is measured in a fresh process of this program and set against
// the size of the file.
#include "core/backup/backup_manager.h"
#include "core/backup/store_history.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/start/home_loaders.h"
#include "core/start/startup_loader.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/process_memory.h"

#include "app_start.h"
#include "bench_floor.h"
#include "child_process.h"
#include "shop_store.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char *childFlag = "--one-start";
// The floor's peak: the file read and parsed in a process of its own.
const char *floorFlag = "--read-and-parse";
// For profiling: `startup_bench --write-store <folder> <lines>`, then
// `perf record startup_bench --one-start <folder>`.
const char *writeFlag = "--write-store";
// What the peak is made of: `startup_bench --steps <folder>` runs the start's
// steps one after another and prints the resident memory after each.
const char *stepsFlag = "--steps";

// How the store came by the mark of its history: the set-up's, written before
// any record; the load's, given to a shop set up before marks once it holds
// years of trade; or a mark added after the records, as the load added it
// before it put the mark first.
enum class MarkedBy {
    SetUp = 0,
    Load = 1,
    AfterTheRecords = 2,
};

// The shop's store (ShopStore: its parties and categories too), set up as a
// shop that has run for years, written once per size.
void writeStore(int lines, MarkedBy markedBy = MarkedBy::SetUp)
{
    if (markedBy == MarkedBy::SetUp)
        (void)SharedPreferencesHelper::apply({StoreHistory::newMarkChange()});
    ShopStore::write(lines);
    (void)SharedPreferencesHelper::setBool(StoreKeys::firstRunCompleted, true);
    // A shop that is set up has its country: the splash writes no default.
    (void)SharedPreferencesHelper::setString(StoreKeys::countryCode, QStringLiteral("966"));
    if (markedBy == MarkedBy::Load)
        (void)StoreHistory::markLoadedStore();
    if (markedBy == MarkedBy::AfterTheRecords)
        (void)SharedPreferencesHelper::setString(StoreKeys::storeHistory, StoreHistory::newMark());
}

struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/startup-bench-XXXXXX")};

    explicit Fixture(int lines, MarkedBy markedBy = MarkedBy::SetUp)
    {
        use(dir.path());
        writeStore(lines, markedBy);
        forget();
    }
    ~Fixture()
    {
        forget();
        AppPaths::setDataFolderOverride({});
        AppPaths::setDocumentsFolderOverride({});
    }

    static void use(const QString &folder)
    {
        AppPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
        QDir().mkpath(folder + QStringLiteral("/Documents"));
        AppPaths::setDocumentsFolderOverride(folder + QStringLiteral("/Documents"));
    }

    // As a new process finds things: nothing loaded, nothing asked.
    static void forget()
    {
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
    }
};

// What happens between the start of the load and the home screen, in the
// order the splash and the home screen run it; the home screen's backup is
// started as it starts it and handed back.
struct Steps {
    qint64 loadMs = 0; // the load, with the home screen's lists decoded ahead
    qint64 restMs = 0; // the splash's steps and the home screen's loaders
};

bool startToHome(QFuture<BackupManager::Outcome> *backup, Steps *steps = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    if (!StoreLoad::start().result())
        return false;
    if (steps)
        steps->loadMs = clock.restart();
    const Result<bool> firstRun = StartupLoader::isFirstRunStart();
    if (!firstRun || firstRun.value())
        return false;
    if (!StartupLoader::_getUsers() || !StartupLoader::_getData())
        return false;
    if (backup)
        *backup = BackupManager::backupDataAsync();
    appData().business.taxInclusivePrice = true;
    const bool loaded = HomeLoaders::loadAll().ok();
    HomeLoaders::getCurrency();
    if (steps)
        steps->restMs = clock.elapsed();
    return loaded && !appData().catalogue.products.isEmpty();
}

void BM_StartUpToHome(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        QFuture<BackupManager::Outcome> backup;
        if (!startToHome(&backup))
            state.SkipWithError("the start did not reach the home screen");
        state.PauseTiming();
        backup.waitForFinished();
        Fixture::forget();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// The backup of an everyday start, over the copies an earlier backup made:
// the store and the three copies read for their history, the store copied
// and the folder mirrored. The second argument says how the store was marked
// (MarkedBy).
void BM_BackupOverItsOwnCopies(benchmark::State &state)
{
    Fixture f(int(state.range(0)), MarkedBy(state.range(1)));
    if (!BackupManager::backupData())
        state.SkipWithError("the first backup failed");
    for (auto _ : state) {
        const BackupManager::Outcome done = BackupManager::backup(QDateTime::currentDateTime());
        if (!done.status || !done.keptAside.isEmpty() || !done.keptEarlier.isEmpty())
            state.SkipWithError("the backup failed or kept its own copies aside");
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// The floor of that backup: the store file written safely three times (the
// backup copy, and the store and the backup copy in the Documents copy),
// each read from the disk's cache as a copy reads it, nothing else.
void BM_BackupFloorThreeCopies(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    const QString store = SharedPreferencesHelper::storeFilePath();
    const QByteArray folder = QFile::encodeName(f.dir.path() + QStringLiteral("/Documents"));
    for (auto _ : state) {
        for (const char *name : {"/copy-1.json", "/copy-2.json", "/copy-3.json"}) {
            QFile file(store);
            (void)file.open(QIODevice::ReadOnly);
            writeFloorOnce(file.readAll(), folder + name, folder);
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(store).size());
}

// The floor: the file read and parsed with the store's parser, nothing more.
void BM_StartUpFloorReadAndParse(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        QFile file(SharedPreferencesHelper::storeFilePath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the store file cannot be read");
        const QByteArray bytes = file.readAll();
        const Result<Json> parsed = BoundedJson::parse(bytes);
        if (!parsed)
            state.SkipWithError("the store file does not parse");
        benchmark::DoNotOptimize(parsed.ok());
    }
}

// One whole start in a process of its own: its peak resident memory, set
// against the size of the store file, and its time.
void BM_StartUpPeakMemory(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    const qint64 fileSize = QFile(SharedPreferencesHelper::storeFilePath()).size();
    double peakRatio = 0;
    double startMs = 0;
    double loadMs = 0;
    double restMs = 0;
    double floorRatio = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> output =
            ChildProcess::runThisProgram({"startup_bench", childFlag, QFile::encodeName(f.dir.path())});
        const std::optional<QByteArray> floor =
            ChildProcess::runThisProgram({"startup_bench", floorFlag, QFile::encodeName(f.dir.path())});
        if (!output || !floor) {
            state.SkipWithError("the start in a process of its own failed");
            break;
        }
        // "<peak KiB> <start ms> <load ms> <rest ms>"
        const QList<QByteArray> figures = output->trimmed().split(' ');
        peakRatio = figures.value(0).toDouble() * 1024.0 / double(fileSize);
        startMs = figures.value(1).toDouble();
        loadMs = figures.value(2).toDouble();
        restMs = figures.value(3).toDouble();
        floorRatio = floor->trimmed().toDouble() * 1024.0 / double(fileSize);
    }
    state.counters["file_MB"] = double(fileSize) / 1e6;
    state.counters["peak_per_file"] = peakRatio;
    state.counters["floor_peak_per_file"] = floorRatio;
    state.counters["fresh_start_ms"] = startMs;
    state.counters["of_it_load_ms"] = loadMs;
    state.counters["of_it_steps_ms"] = restMs;
}

// The same start made by the real executable (the window, its fonts, the
// splash and the home screen as well), on the same store: its peak resident
// memory against the size of the file, beside the one of this program's
// start above.
void BM_ExecutableStartPeakMemory(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    const QString store = SharedPreferencesHelper::storeFilePath();
    const qint64 fileSize = QFile(store).size();
    std::vector<double> peaks;
    std::vector<double> starts;
    double resident = 0;
    for (auto _ : state) {
        const std::optional<AppStart::Figures> start = AppStart::startToHome(store);
        if (!start) {
            state.SkipWithError("the executable did not reach the home screen");
            return;
        }
        peaks.push_back(start->peakMB);
        starts.push_back(start->startMs);
        resident = start->residentMB;
    }
    const double peak = *std::max_element(peaks.begin(), peaks.end());
    state.counters["file_MB"] = double(fileSize) / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_file"] = peak * 1e6 / double(fileSize);
    state.counters["resident_MB_at_home"] = resident;
    state.counters["to_home_ms"] = *std::min_element(starts.begin(), starts.end());
}

int readAndParse(const QString &folder)
{
    Fixture::use(folder);
    QFile file(SharedPreferencesHelper::storeFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    if (!BoundedJson::parse(bytes))
        return 1;
    std::printf("%ld\n", ChildProcess::peakResidentKiB());
    return 0;
}

// The child's part: one start, with the home screen's backup waited for.
int oneStart(const QString &folder)
{
    Fixture::use(folder);
    QElapsedTimer clock;
    clock.start();
    QFuture<BackupManager::Outcome> backup;
    Steps steps;
    if (!startToHome(&backup, &steps))
        return 1;
    const qint64 ms = clock.elapsed();
    backup.waitForFinished();
    std::printf("%ld %lld %lld %lld\n", ChildProcess::peakResidentKiB(), static_cast<long long>(ms),
                static_cast<long long>(steps.loadMs), static_cast<long long>(steps.restMs));
    return 0;
}

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The start's steps in order, each one ended before the next, with the file's
// size and the resident memory (now and at its peak) after each, in MB.
int stepByStep(const QString &folder)
{
    Fixture::use(folder);
    const double file = double(QFile(SharedPreferencesHelper::storeFilePath()).size()) / 1e6;
    const auto step = [file](const char *name) {
        const double rss = double(statusKiB("VmRSS:")) * 1024 / 1e6;
        const double hwm = double(statusKiB("VmHWM:")) * 1024 / 1e6;
        std::printf("%-40s %8.1f MB (%.2fx)  peak %8.1f MB (%.2fx)\n", name, rss, rss / file, hwm, hwm / file);
    };
    std::printf("file %.1f MB\n", file);
    step("before the load");
    if (!SharedPreferencesHelper::initialize())
        return 1;
    step("store loaded");
    HomeLoaders::decodeAhead();
    step("home lists decoded ahead");
    CompleteSale::checkStoredListsAhead();
    step("first sale's check ahead");
    const Result<bool> firstRun = StartupLoader::isFirstRunStart();
    if (!firstRun || firstRun.value() || !StartupLoader::_getUsers() || !StartupLoader::_getData())
        return 1;
    appData().business.taxInclusivePrice = true;
    if (!HomeLoaders::loadAll())
        return 1;
    step("home screen's loaders");
    if (!BackupManager::backupData())
        return 1;
    step("backup at home start");
    return 0;
}

} // namespace

BENCHMARK(BM_StartUpToHome)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupOverItsOwnCopies)
    ->Args({100000, int(MarkedBy::SetUp)})
    ->Args({100000, int(MarkedBy::Load)})
    ->Args({100000, int(MarkedBy::AfterTheRecords)})
    ->Args({300000, int(MarkedBy::SetUp)})
    ->Args({300000, int(MarkedBy::Load)})
    ->Args({300000, int(MarkedBy::AfterTheRecords)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BackupFloorThreeCopies)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpFloorReadAndParse)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpPeakMemory)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExecutableStartPeakMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    // As the application's main() does.
    ProcessMemory::settle();
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0)
        return oneStart(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], floorFlag) == 0)
        return readAndParse(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], stepsFlag) == 0)
        return stepByStep(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], writeFlag) == 0) {
        Fixture::use(QString::fromLocal8Bit(argv[2]));
        writeStore(std::atoi(argv[3]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
