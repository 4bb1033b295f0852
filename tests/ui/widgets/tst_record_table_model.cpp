// The one table model of the record lists, over each of the four lists: what
// the rows, headers and check boxes show, and that the model keeps Qt's rules
// (QAbstractItemModelTester) through loads, filters and picks.
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_return_list.h"
#include "core/sales_records/sales_return_list.h"
#include "core/sales_records/sold_items.h"
#include "ui/widgets/record_table_model.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// A fixed instant for the lists that take a clock, so their content does not depend on when the
// test runs.
const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));

// A line of either side: its id and dates named by the side.
template <typename Line>
Line lineOf(const QString &invoice, const QString &item, QString Line::*id, QString Line::*date,
            QString Line::*returnDate)
{
    // The member pointers let one helper fill the id and the date fields, which have different
    // names in SalesModel and PurchaseModel. For example, invoice "0001" gets the id "id-0001".
    Line m;
    m.invoiceNo = invoice;
    m.*id = QStringLiteral("id-") + invoice;
    m.*date = QStringLiteral("2026-12-15 09:00:00");
    // Every line has the same date, and its return comes half an hour later.
    m.*returnDate = QStringLiteral("2026-12-15 09:30:00");
    m.item = item;
    m.itemQty = 2;
    m.taxRate = 15;
    m.paymentMethod = QStringLiteral("CASH");
    return m;
}

SalesModel saleLine(const QString &invoice, const QString &item)
{
    SalesModel m = lineOf(invoice, item, &SalesModel::salesId, &SalesModel::salesDate, &SalesModel::salesReturnDate);
    // Sales lines get a price of 10, while purchase lines get a cost of 10 and a supplier.
    m.price = 10;
    return m;
}

PurchaseModel purchaseLine(const QString &invoice, const QString &item)
{
    PurchaseModel m = lineOf(invoice, item, &PurchaseModel::purchaseId, &PurchaseModel::purchaseDate,
                             &PurchaseModel::purchaseReturnDate);
    m.supplierName = QStringLiteral("AL NOOR TRADING");
    m.cost = 10;
    return m;
}

// One list with three lines (two of invoice 0001, one of 0002), and what
// differs between the lists for the model.
struct Fixture {
    // Owns the list. returnable points into the same object and owns nothing.
    std::unique_ptr<RecordList> list;
    ReturnableList *returnable = nullptr; // the sold items and the purchase report
    int itemColumn = -1;
    // Remains -1 for the two lists of returned lines, so no column there shows an icon.
    int receiptColumn = -1; // -1: no receipt icon
    // Shows invoice 0001 alone (a returnable list) or searches for it.
    std::function<void()> openFirstInvoice;
};

using MakeFixture = std::function<Fixture()>;

template <typename Line>
QList<Line> threeLines(Line (*line)(const QString &, const QString &))
{
    // The lines are TEA of 0001, RICE of 0002 and MILK of 0001, so opening invoice 0001 leaves two
    // rows.
    return {line(QStringLiteral("0001"), QStringLiteral("TEA")), line(QStringLiteral("0002"), QStringLiteral("RICE")),
            line(QStringLiteral("0001"), QStringLiteral("MILK"))};
}

template <typename List>
Fixture fixture(std::unique_ptr<List> list, std::function<void(List &)> openFirstInvoice)
{
    Fixture f;
    // The raw pointer is taken before the unique_ptr moves into the fixture. Moving the unique_ptr
    // does not move the list, so the lambda's pointer stays valid.
    List *raw = list.get();
    // Only list types derived from ReturnableList get a returnable pointer and a receipt column on
    // InvoiceNo.
    if constexpr (std::is_base_of_v<ReturnableList, List>) {
        f.returnable = raw;
        f.receiptColumn = int(List::Column::InvoiceNo);
    }
    f.itemColumn = int(List::Column::Item);
    f.openFirstInvoice = [raw, openFirstInvoice] { openFirstInvoice(*raw); };
    f.list = std::move(list);
    return f;
}

Fixture soldItems()
{
    auto items = std::make_unique<SoldItems>(false, [] { return now; });
    items->adopt(SoldItems::loadedFrom(threeLines(&saleLine)));
    return fixture<SoldItems>(std::move(items), [](SoldItems &l) { l.openInvoice(0); });
}

Fixture purchaseHistory()
{
    auto history = std::make_unique<PurchaseHistory>([] { return now; });
    history->adopt(threeLines(&purchaseLine));
    return fixture<PurchaseHistory>(std::move(history), [](PurchaseHistory &l) { l.openInvoice(0); });
}

template <typename List, typename Line>
Fixture returnedLines(Line (*line)(const QString &, const QString &))
{
    // Lists of returned lines are opened to invoice 0001 by a typed search, not by openInvoice.
    auto list = std::make_unique<List>();
    list->adopt(threeLines(line));
    return fixture<List>(std::move(list), [](List &l) { l.typedSearch(QStringLiteral("0001")); });
}

Qt::Alignment alignmentOf(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
}

// Turns a decoration into its icon's cache key, with 0 for no decoration, so two icons can be
// compared by key.
qint64 iconKey(const QVariant &decoration)
{
    return decoration.isValid() ? decoration.value<QIcon>().cacheKey() : 0;
}

} // namespace

// Needed so that QTest can hold MakeFixture as a data column.
Q_DECLARE_METATYPE(MakeFixture)

class TestRecordTableModel : public QObject {
    Q_OBJECT

    static void eachList()
    {
        // Each row holds a maker rather than a fixture, so every test builds its own list and no
        // state passes between tests.
        QTest::addColumn<MakeFixture>("make");
        QTest::newRow("sold items") << MakeFixture(&soldItems);
        QTest::newRow("purchase report") << MakeFixture(&purchaseHistory);
        QTest::newRow("sales returns") << MakeFixture([] { return returnedLines<SalesReturnList>(&saleLine); });
        QTest::newRow("purchase returns")
            << MakeFixture([] { return returnedLines<PurchaseReturnList>(&purchaseLine); });
    }

private Q_SLOTS:
    void rowsHeadersAndCellsAreTheLists_data() { eachList(); }
    void rowsHeadersAndCellsAreTheLists()
    {
        QFETCH(MakeFixture, make);
        Fixture f = make();
        const RecordList &list = *f.list;
        RecordTableModel model(&list);
        // The tester checks Qt's model rules for as long as it lives, failing the QtTest run on
        // any breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), list.columns().count());
        for (int c = 0; c < model.columnCount(); ++c) {
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), list.columns().headerText(c));
            // Every header text holds a line break, so every header has at least two lines.
            QVERIFY(list.columns().headerText(c).contains(QLatin1Char('\n')));
            QCOMPARE(model.index(1, c).data().toString(), list.cellAt(1, c));
        }
        // The newest line at the top carries the highest number.
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("3"));
        QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1"));
        QVERIFY(!model.headerData(3, Qt::Vertical, Qt::DisplayRole).isValid());
    }

    void namesKeepToTheStartOnlyInTheReturnableLists_data() { eachList(); }
    void namesKeepToTheStartOnlyInTheReturnableLists()
    {
        QFETCH(MakeFixture, make);
        Fixture f = make();
        RecordTableModel model(f.list.get());
        const Qt::Alignment name = alignmentOf(model, 0, f.itemColumn);
        // Item names keep to the leading side only in the returnable lists and are centred
        // elsewhere. The next column is centred in both cases.
        QCOMPARE(name,
                 f.returnable ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(alignmentOf(model, 0, f.itemColumn + 1), Qt::Alignment(Qt::AlignCenter));
        // Only the receipt column has a decoration, so the lists of returned lines have none in
        // any column.
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(model.index(0, c).data(Qt::DecorationRole).isValid(), c == f.receiptColumn);
    }

    void theOpenedInvoicesRowsCarryCheckBoxesThatFollowThePicks_data() { eachList(); }
    void theOpenedInvoicesRowsCarryCheckBoxesThatFollowThePicks()
    {
        QFETCH(MakeFixture, make);
        Fixture f = make();
        // The returnable lists are given to the model through their ReturnableList pointer, the
        // form under which the rows get check boxes.
        std::unique_ptr<RecordTableModel> model = f.returnable ? std::make_unique<RecordTableModel>(f.returnable)
                                                               : std::make_unique<RecordTableModel>(f.list.get());
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before an invoice is opened, no row shows a check box.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!model->headerData(row, Qt::Vertical, Qt::DecorationRole).isValid());

        f.openFirstInvoice();
        // The model is reloaded after the list changes, so it shows the two rows of invoice 0001,
        // numbered down from "2".
        model->reload();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("2"));
        if (!f.returnable) {
            // A returned line goes back no further: no check boxes.
            QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
            return;
        }
        // The unticked box has a real icon, and both rows share it.
        const qint64 empty = iconKey(model->headerData(0, Qt::Vertical, Qt::DecorationRole));
        QVERIFY(empty != 0);
        QCOMPARE(iconKey(model->headerData(1, Qt::Vertical, Qt::DecorationRole)), empty);

        f.returnable->toggleRow(1);
        // selectionChanged must follow each toggle. Without it the headers would still show the
        // old icons.
        model->selectionChanged();
        const qint64 ticked = iconKey(model->headerData(1, Qt::Vertical, Qt::DecorationRole));
        QVERIFY(ticked != 0 && ticked != empty);
        QCOMPARE(iconKey(model->headerData(0, Qt::Vertical, Qt::DecorationRole)), empty);

        // With row 1 ticked, toggling the invoice leaves row 0 ticked and row 1 unticked.
        f.returnable->toggleInvoice();
        model->selectionChanged();
        QCOMPARE(iconKey(model->headerData(0, Qt::Vertical, Qt::DecorationRole)), ticked);
        QCOMPARE(iconKey(model->headerData(1, Qt::Vertical, Qt::DecorationRole)), empty);
    }
};

QTEST_MAIN(TestRecordTableModel)
#include "tst_record_table_model.moc"
