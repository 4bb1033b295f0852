// The widths of the sold-items table's columns.
#include "core/sales_records/sold_items.h"

#include <QTest>

class TestSoldItemsColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only two widths are fixed here: the Item column at 250 and the Price column at 100.
    void widths()
    {
        QCOMPARE(SoldItems::columnWidth(SoldItems::Column::Item), 250);
        QCOMPARE(SoldItems::columnWidth(SoldItems::Column::Price), 100);
    }
};

QTEST_GUILESS_MAIN(TestSoldItemsColumns)
#include "tst_sold_items_columns.moc"
