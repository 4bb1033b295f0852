#include "core/global/global_values.h"

void AppData::resetToDefaults()
{
    static_cast<AppDataFields &>(*this) = AppDataFields();
    customerFieldController.clear();
    supplierFieldController.clear();
}

AppData &appData()
{
    static AppData instance;
    return instance;
}
