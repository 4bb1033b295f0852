// The customer list with a large clientele: one search keystroke, which must
// stay well within one frame (16 ms) with 20,000 customers, and loading the
// list (read the stored text, parse, sort by name).
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int clienteleSize = 20000;

const char *const firstNames[] = {"Ali",   "Noor", "Khalid", "Sara",  "Omar",  "Huda", "Fahad", "Mona",
                                  "Yusuf", "Reem", "Hassan", "Laila", "Tariq", "Amal", "Saeed", "Dana"};
const char *const lastNames[] = {"AL HARBI",  "Al Qahtani", "al otaibi",  "ALGHAMDI", "Al Zahrani",
                                 "AL SHEHRI", "al dossari", "Al Mutairi", "AL ANAZI", "al shammari"};

// Customers as a shop has them, stored in the order they were added.
QList<CustomerListModel> clientele(int size)
{
    QList<CustomerListModel> records;
    records.reserve(size);
    for (int i = 0; i < size; ++i) {
        const int k = (i * 7919) % size; // shuffled
        CustomerListModel c;
        c.name = QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(firstNames[k % 16]), QLatin1String(lastNames[(k / 16) % 10]))
                     .arg(k);
        c.contactNo = QStringLiteral("05%1").arg(50000000 + k * 37 % 49999999, 8, 10, QLatin1Char('0'));
        c.address = QStringLiteral("Street %1, Riyadh").arg(k % 400);
        c.taxNo = k % 3 ? QString() : QStringLiteral("3%1").arg(k, 14, 10, QLatin1Char('0'));
        c.thirdPartyInvoice = k % 11 == 0;
        records.append(c);
    }
    return records;
}

struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/parties-bench-XXXXXX")};

    explicit Fixture(int size)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::setString(StoreKeys::customers, CustomerListModel::listToText(clientele(size)));
    }
    ~Fixture()
    {
        appData().resetToDefaults();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

// One keystroke: the shown list for the text typed so far, told to the screens.
void BM_CustomerSearchKeystroke(benchmark::State &state)
{
    QList<CustomerListModel> customers = clientele(int(state.range(0)));
    PartyLists::sortByName(customers);
    appData().lists.customers = customers;
    // From a keystroke that keeps many rows to one that keeps none.
    const QStringList texts{QStringLiteral("a"),   QStringLiteral("al"),   QStringLiteral("al h"),
                            QStringLiteral("055"), QStringLiteral("0550"), QStringLiteral("zzzz")};
    qsizetype i = 0;
    for (auto _ : state) {
        PartyLists::showCustomers(texts.at(i++ % texts.size()));
        benchmark::DoNotOptimize(appData().lists.filteredCustomers.size());
    }
    appData().resetToDefaults();
}

// What a redraw of the list does once the list changed (a load, an add, an
// edit): the lower-case names the search needs are made again.
void BM_CustomerSearchPrepare(benchmark::State &state)
{
    QList<CustomerListModel> customers = clientele(int(state.range(0)));
    PartyLists::sortByName(customers);
    for (auto _ : state) {
        state.PauseTiming();
        QList<CustomerListModel> changed = customers;
        changed.detach();
        state.ResumeTiming();
        PartyLists::prepareSearch(changed);
    }
}

// Opening the list with the store already loaded: read, parse, sort, share.
void BM_CustomerListLoad(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        if (!PartyLists::loadCustomers())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(appData().lists.customers.size());
    }
}

} // namespace

BENCHMARK(BM_CustomerSearchKeystroke)->Arg(clienteleSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerSearchPrepare)->Arg(clienteleSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerListLoad)->Arg(clienteleSize)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
