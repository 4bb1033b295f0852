// The kitchen ticket's number row: the invoice number while tokens are off,
// the token number otherwise, each with its Arabic label.
#include "documents/kitchen/kitchen_number_row.h"

#include <QTest>

class TestKitchenNumberRow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowTexts()
    {
        KitchenTicket ticket;
        ticket.invoiceNo = QStringLiteral("0000042");
        ticket.salesTokenNumber = 7;
        QCOMPARE(KitchenNumberRow::of(0, ticket).left, QStringLiteral(" Ticket No: 0000042"));
        QCOMPARE(KitchenNumberRow::of(0, ticket).right, QStringLiteral(" تذكرة رقم: "));
        QCOMPARE(KitchenNumberRow::of(1, ticket).left, QStringLiteral(" Token No: 7"));
        QCOMPARE(KitchenNumberRow::of(1, ticket).right, QStringLiteral(" رقم الرمز: "));
    }
};

QTEST_GUILESS_MAIN(TestKitchenNumberRow)
#include "tst_kitchen_number_row.moc"
