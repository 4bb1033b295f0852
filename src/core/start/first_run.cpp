#include "core/start/first_run.h"

#include "core/backup/store_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <optional>

namespace {
std::optional<bool> g_answer;
}

Result<bool> FirstRun::isFirstRun()
{
    if (g_answer)
        return *g_answer;
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded)
        return Result<bool>::failure(loaded.error());
    // A value of another kind counts as never set.
    const auto completed = StoreKeys::firstRunCompleted.read();
    g_answer = !(completed.ok() && completed.value().value_or(StoreKeys::firstRunCompleted.defaultValue()));
    return *g_answer;
}

Status FirstRun::markCompleted(bool storeHeldAShop)
{
    return SharedPreferencesHelper::apply(completionChanges(storeHeldAShop));
}

QList<SharedPreferencesHelper::Change> FirstRun::completionChanges(bool storeHeldAShop)
{
    QList<SharedPreferencesHelper::Change> changes{StoreKeys::firstRunCompleted.change(true)};
    // The history begins here, and its mark comes with the flag in one write.
    // A shop's store that names one already (restored before it was set up)
    // keeps it; a mark left in a store without a shop would make the new
    // shop's backups write over the copies of the one it came from.
    const auto mark = StoreKeys::storeHistory.read();
    if (!storeHeldAShop || !mark.ok() || mark.value().value_or(QString()).isEmpty())
        changes.append(StoreHistory::newMarkChange());
    return changes;
}

void FirstRun::forgetAnswer()
{
    g_answer.reset();
}

void FirstRun::resetForTests()
{
    forgetAnswer();
}
