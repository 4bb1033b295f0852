#pragma once

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QList>

// Whether this start is the first start of the installation. The answer is
// asked once per process and kept, so a splash started again after a restore
// takes the same path. The installation stops being new only when business
// settings have been saved, so a first run cut short asks again next time.
namespace FirstRun {

// True on the first run. Fails (and keeps no answer) when the store cannot be
// read, so the next question tries again.
Result<bool> isFirstRun();

// Business settings were saved: later starts are not first runs, and the store
// bears the mark of its history from now on (StoreHistory). A store that held
// no shop before the save (`storeHeldAShop` false) begins a new history even
// when it bore a mark. The answer of the running process stays as it was.
Status markCompleted(bool storeHeldAShop);
// The changes markCompleted writes, for a save that stores them in its own write.
QList<SharedPreferencesHelper::Change> completionChanges(bool storeHeldAShop);

// Forgets the answer of this process: a restore offered at a first run
// replaced the store, and the start that follows asks the restored one.
void forgetAnswer();

// Forgets the answer of this process (tests).
void resetForTests();

} // namespace FirstRun
