// The widths of the sold-items table's columns.
#include "ui/sales_records/sold_items_columns.h"

#include <QTest>

class TestSoldItemsColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths()
    {
        QCOMPARE(SoldItemsColumns::width(SoldItems::Column::Item), 250);
        QCOMPARE(SoldItemsColumns::width(SoldItems::Column::Price), 100);
    }
};

QTEST_GUILESS_MAIN(TestSoldItemsColumns)
#include "tst_sold_items_columns.moc"
