// UPDATE of the business settings on a shop's store of about 50 MB
// (ShopStore), the window's thread held for the whole save. Two saves of the
// same form, measured in turns in one process, each first in every other
// round:
//
//   one_write    BusinessSettingsData::save: every key in one rewrite of the
//                store file.
//   key_by_key   the same keys in the same order, each its own rewrite of the
//                file, then the first-run mark: how UPDATE stored the form
//                before, kept here to measure against.
//
// The floor (bench_floor.h) is one atomic write of the file as it stands.
#include "bench_floor.h"
#include "shop_store.h"

#include "core/backup/store_history.h"
#include "core/global/global_values.h"
#include "core/settings/business_settings_data.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// A form as a shop fills it in; each round stores other texts.
BusinessSettingsForm settingsBenchForm(int round)
{
    BusinessSettingsForm form;
    form.businessName = QStringLiteral("Al Noor Bakery %1").arg(round);
    form.businessType = QStringLiteral("Bakery");
    form.businessAddress = QStringLiteral("12 King Fahd Road, Riyadh");
    form.contactNumber = QStringLiteral("0501234567");
    form.businessEmail = QStringLiteral("bakery@example.com");
    form.businessWebsite = QStringLiteral("example.com");
    form.businessTaxNumber = QStringLiteral("3000000000%1").arg(round % 100000, 5, 10, QLatin1Char('0'));
    form.businessCrNumber = QStringLiteral("1010101010");
    form.commonTaxRate = QStringLiteral("15");
    form.invoiceNumber = QString::number(ShopStore::newestInvoice + 1);
    form.tokenNumber = QStringLiteral("1");
    form.footerText1 = QStringLiteral("THANK YOU");
    form.footerText2 = QStringLiteral("See you soon");
    form.receiptPrintCopies = QStringLiteral("1");
    form.kotPrintCopies = QStringLiteral("1");
    form.kotPrinterName = QStringLiteral("Kitchen");
    return form;
}

// UPDATE as it stored the form before: one rewrite of the store per key.
bool saveSettingsKeyByKey(const BusinessSettingsForm &form)
{
    namespace K = StoreKeys;
    const bool heldAShop = StoreHistory::loadedStoreHoldsData();
    return K::businessName.write(form.businessName.toUpper()) && K::businessType.write(form.businessType)
           && K::businessAddress.write(form.businessAddress) && K::contactNumber.write(form.contactNumber)
           && K::businessEmail.write(form.businessEmail) && K::businessWebsite.write(form.businessWebsite)
           && K::businessTaxNumber.write(form.businessTaxNumber) && K::countryCode.write(form.countryCode)
           && K::headerLogoPath.write(form.headerLogoPath) && K::invoiceNumber.write(form.invoiceNumber)
           && K::tokenNumber.write(BusinessSettingsData::wholeNumber(form.tokenNumber).value_or(0))
           && K::businessCrNumber.write(form.businessCrNumber) && K::commonTaxRate.write(form.commonTaxRate)
           && K::footerText1.write(form.footerText1) && K::footerText2.write(form.footerText2)
           && K::receiptPrintCopies.write(BusinessSettingsData::wholeNumber(form.receiptPrintCopies).value_or(0))
           && K::kotPrintCopies.write(BusinessSettingsData::wholeNumber(form.kotPrintCopies).value_or(0))
           && K::selectedKotPrinterName.write(*form.kotPrinterName) && FirstRun::markCompleted(heldAShop);
}

void BM_BusinessSettingsUpdate(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/settings-bench-XXXXXX"));
    AppPaths::setDataFolderOverride(dir.path());
    SharedPreferencesHelper::discardLoaded();
    appData().resetToDefaults();
    ShopStore::write(int(state.range(0)));
    // As a start leaves it: the file loaded, not the texts just written.
    SharedPreferencesHelper::discardLoaded();
    if (!SharedPreferencesHelper::initialize()) {
        state.SkipWithError("the store does not load");
        return;
    }
    const QString path = SharedPreferencesHelper::storeFilePath();
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(dir.path());

    std::vector<double> oneWrite, keyByKey, floor;
    int round = 0;
    for (auto _ : state) {
        const auto timed = [](const auto &run) {
            QElapsedTimer t;
            t.start();
            const bool ok = run();
            return ok ? double(t.nsecsElapsed()) / 1e6 : -1.0;
        };
        const auto runOne = [&] {
            return timed([&] { return bool(BusinessSettingsData::save(settingsBenchForm(round))); });
        };
        const auto runKeys = [&] { return timed([&] { return saveSettingsKeyByKey(settingsBenchForm(round)); }); };
        double one = 0;
        double keys = 0;
        if (round % 2 == 0) {
            one = runOne();
            keys = runKeys();
        } else {
            keys = runKeys();
            one = runOne();
        }
        if (one < 0 || keys < 0) {
            state.SkipWithError("a save failed");
            break;
        }
        oneWrite.push_back(one);
        keyByKey.push_back(keys);
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        floor.push_back(timed([&] {
            writeFloorOnce(bytes, target, folder);
            return true;
        }));
        ++round;
    }
    if (!oneWrite.empty()) {
        state.counters["one_write_ms"] = median(oneWrite);
        state.counters["key_by_key_ms"] = median(keyByKey);
        state.counters["floor_ms"] = median(floor);
        state.counters["key_by_key_over_one_write"] = median(keyByKey) / median(oneWrite);
        state.counters["store_mb"] = double(QFile(path).size()) / 1e6;
        state.counters["rounds"] = double(oneWrite.size());
    }
    SharedPreferencesHelper::discardLoaded();
    AppPaths::setDataFolderOverride({});
}

} // namespace

// About 50 MB of store file.
BENCHMARK(BM_BusinessSettingsUpdate)->Arg(57000)->Iterations(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
