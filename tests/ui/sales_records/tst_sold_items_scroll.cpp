#include "core/global/global_values.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales_records/sales_list.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

const QDateTime fixedNow(QDate(2025, 3, 1), QTime(10, 0));

QList<SalesModel> todaysSales()
{
    QList<SalesModel> lines;
    for (int i = 0; i < 3; ++i) {
        SalesModel m;
        m.invoiceNo = QStringLiteral("000012%1").arg(i);
        m.salesId = QStringLiteral("S%1").arg(i);
        m.salesDate = QStringLiteral("2025-03-01 09:0%1:00").arg(i);
        m.barcode = QStringLiteral("11%1").arg(i);
        m.item = QStringLiteral("TEA %1").arg(i);
        // A shop's figures: the columns narrow to them and no further.
        m.price = 12450.75;
        m.itemQty = 1250.5;
        m.paymentMethod = QStringLiteral("CASH");
        m.taxInclusive = QStringLiteral("true");
        m.billerName = QStringLiteral("ADMIN");
        lines << m;
    }
    return lines;
}

// Where the handle is seen along the bar: the span of its colour across the
// bar's middle line, in the bar's coordinates. The groove around it is pale.
QRect handleOf(QScrollBar *bar)
{
    const QImage picture = bar->grab().toImage();
    const int y = picture.height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        if (colour.green() - colour.red() > 40) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? QRect() : QRect(first, 0, last - first + 1, picture.height());
}

// The whole cell of `column` in the first row is in the table's view.
bool columnInView(DataTable *table, int column)
{
    const QRect cell = table->visualRect(table->model()->index(0, column));
    return cell.isValid() && table->viewport()->rect().contains(cell);
}

} // namespace

class TestSoldItemsScroll : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    void init()
    {
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
    }

    void cleanup()
    {
        Toast::dismiss();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        AppLocalizations::load(QStringLiteral("en"));
        m_data.close();
        m_documents.close();
    }

    void theScrollBarRunsWithTheColumns_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    // The first columns with the handle at the bar's start, the last ones
    // with it at the end; the start is the reading side.
    void theScrollBarRunsWithTheColumns()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1024, 700}));
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(todaysSales())).ok());
        MyApp::applyFont(*qApp);
        MyApp::applyTheme(*qApp);
        auto *base = new QWidget;
        MyNavigator::replaceAll(base);
        auto *list = new SalesList({}, [] { return fixedNow; });
        MyNavigator::push(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000);
        DataTable *table = list->table();
        QTRY_COMPARE(table->model()->rowCount(), 3);
        const bool rtl = language == QLatin1String("ar");
        QCOMPARE(table->isRightToLeft(), rtl);

        QScrollBar *bar = table->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        const int last = table->model()->columnCount() - 1;

        // Opened: the first columns, the handle at the start.
        QCOMPARE(bar->value(), bar->minimum());
        QVERIFY(columnInView(table, 0));
        QVERIFY(!columnInView(table, last));
        const QRect groove = bar->rect();
        QRect handle = handleOf(bar);
        QVERIFY(handle.isValid());
        QVERIFY2(handle.width() < groove.width() - 20,
                 qPrintable(QStringLiteral("%1 of %2").arg(handle.width()).arg(groove.width())));
        // (The handle keeps a margin of a few pixels inside its groove.)
        if (rtl)
            QVERIFY(qAbs(handle.right() - groove.right()) <= 3);
        else
            QVERIFY(qAbs(handle.left() - groove.left()) <= 3);
        // The groove beside it is pale.
        const QColor beside = bar->grab().toImage().pixelColor(rtl ? 4 : groove.width() - 5, groove.height() / 2);
        QVERIFY2(beside.green() - beside.red() < 20, qPrintable(beside.name()));

        // Dragged towards the reading end, it shows the later columns.
        const QPoint from = handle.center();
        const QPoint to = from + QPoint(rtl ? -groove.width() : groove.width(), 0);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(columnInView(table, last));
        QVERIFY(!columnInView(table, 0));
        handle = handleOf(bar);
        if (rtl)
            QVERIFY(qAbs(handle.left() - groove.left()) <= 3);
        else
            QVERIFY(qAbs(handle.right() - groove.right()) <= 3);

        // And back to the start.
        bar->setValue(bar->minimum());
        QVERIFY(columnInView(table, 0));
    }
};

QTEST_MAIN(TestSoldItemsScroll)
#include "tst_sold_items_scroll.moc"
