#include "core/start/first_run.h"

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

Status FirstRun::markCompleted()
{
    return StoreKeys::firstRunCompleted.write(true);
}

void FirstRun::resetForTests()
{
    g_answer.reset();
}
