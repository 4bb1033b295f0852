/*
 * Resets every area of the shared state and hands out the single AppData.
 */
#include "core/global/global_values.h"

void AppData::resetToDefaults()
{
    business.resetFields();
    sale.resetFields();
    purchase.resetFields();
    session.resetFields();
    catalogue.resetFields();
    lists.resetFields();
    // resetFields assigns only the plain Fields base, so the controllers are emptied here; clear()
    // signals only if text was there.
    sale.customerFieldController.clear();
    purchase.supplierFieldController.clear();
    // Every area is told only after all are reset, so a handler reading another area sees its
    // defaults.
    for (AppDataArea *area : areas())
        area->notifyChanged();
}

QList<AppDataArea *> AppData::areas()
{
    return {&business, &sale, &purchase, &session, &catalogue, &lists};
}

AppData &appData()
{
    static AppData instance;
    return instance;
}
