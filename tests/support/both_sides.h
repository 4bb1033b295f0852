#pragma once

// A test whose cases run for the sales and the purchase side alike: a `side`
// column in the rows, each row named after its side, and the call that gives
// a case its side's fixture, Side<SalesModel> or Side<PurchaseModel>.

#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"

#include <QString>
#include <QTest>

#include <utility>

namespace BothSides {

enum class SideId {
    Sales,
    Purchase
};

inline const char *nameOf(SideId id)
{
    return id == SideId::Sales ? "sales" : "purchase";
}

inline void sideColumn()
{
    QTest::addColumn<SideId>("side");
}

// One row of each side for every row the case adds, its name led by the
// side: addRows(id, "sales/").
template <typename AddRows>
void forBoth(AddRows addRows)
{
    for (const SideId id : {SideId::Sales, SideId::Purchase})
        addRows(id, QLatin1String(nameOf(id)) + QLatin1Char('/'));
}

// The rows of a case with no other column: "sales" and "purchase".
inline void bothSides()
{
    sideColumn();
    for (const SideId id : {SideId::Sales, SideId::Purchase})
        QTest::newRow(nameOf(id)) << id;
}

template <template <typename> class Side, typename Run>
void withSide(SideId id, Run &&run)
{
    if (id == SideId::Sales)
        std::forward<Run>(run)(Side<SalesModel>());
    else
        std::forward<Run>(run)(Side<PurchaseModel>());
}

} // namespace BothSides

Q_DECLARE_METATYPE(BothSides::SideId)
