/*
 * Tests the receipt printing rules: how many copies to print, the print job and share file names
 * built from invoice data, the receipt printer lookup in the global printer list, and reloading
 * the last printed sale from preferences. Each test points the app data folder at a new temporary
 * directory and resets the app data and the global printers, so every preference read sees only
 * what that test wrote. Cleanup drops the loaded preferences and clears the folder override.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds a listed printer by name; it counts as available unless told otherwise.
PrinterInfo printer(const QString &name, bool available = true)
{
    PrinterInfo p;
    p.name = name;
    p.isAvailable = available;
    return p;
}

// A one-line sale in the stored form, with quantity, price and tax rate as JSON numbers and the
// tax-inclusive flag as text.
const QString oneLine = QStringLiteral(
    R"([{"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Tea","item_qty":2.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])");

} // namespace

class TestReceiptPrintRules : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;

private Q_SLOTS:
    void init()
    {
        // A fresh directory for every test. The override is set before the loaded preferences are
        // discarded, so the next read uses the new, empty folder.
        m_data = std::make_unique<QTemporaryDir>();
        AppPaths::setDataFolderOverride(m_data->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
    }

    void cleanup()
    {
        SharedPreferencesHelper::discardLoaded();
        // Clearing the override with an empty string stops later tests from inheriting this
        // temporary folder.
        AppPaths::setDataFolderOverride(QString());
    }

    // Any setting below one, including negative values, still prints one copy; larger values print
    // as asked.
    void copies_data()
    {
        QTest::addColumn<qint64>("setting");
        QTest::addColumn<int>("printed");
        QTest::newRow("none asked") << qint64(0) << 1;
        QTest::newRow("negative") << qint64(-3) << 1;
        QTest::newRow("one") << qint64(1) << 1;
        QTest::newRow("three") << qint64(3) << 3;
    }

    void copies()
    {
        QFETCH(qint64, setting);
        QFETCH(int, printed);
        QCOMPARE(ReceiptPrintRules::copiesToPrint(setting), printed);
    }

    // The job name is the prefix plus the invoice number with unsafe characters removed. The file
    // name is built from the sales date up to its first space, with slashes removed, then the
    // cleaned number and ".pdf".
    void names_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("salesDate");
        QTest::addColumn<QString>("jobName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "0000042"
                               << "2024-05-01 13:45:10"
                               << "Tindrel_Invoice_0000042"
                               << "Sales_Invoice_2024-05-01_0000042.pdf";
        QTest::newRow("date without time") << "7"
                                           << "2024-05-01"
                                           << "Tindrel_Invoice_7"
                                           << "Sales_Invoice_2024-05-01_7.pdf";
        // Data from the store never leads a name out of its folder.
        QTest::newRow("path in the number") << "../x/1"
                                            << "2024-05-01 10:00:00"
                                            << "Tindrel_Invoice_x1"
                                            << "Sales_Invoice_2024-05-01_x1.pdf";
        // The colon, star and question mark are dropped from the number, and the slashes are
        // dropped from the date part.
        QTest::newRow("reserved characters") << "A:1*?"
                                             << "2024/05/01 10:00"
                                             << "Tindrel_Invoice_A1"
                                             << "Sales_Invoice_20240501_A1.pdf";
        // The extension stays whatever the data holds, and the name fits 255 bytes.
        QTest::newRow("a dot for a number") << "."
                                            << "2024-05-01 10:00:00"
                                            << "Tindrel_Invoice_."
                                            << "Sales_Invoice_2024-05-01_.pdf";
        // A 16-character job prefix plus 239 digits makes 255 characters. The file name's 25
        // characters before the number, plus 226 digits and ".pdf", also make 255.
        QTest::newRow("300 characters") << QString(300, QLatin1Char('7')) << "2024-05-01 10:00:00"
                                        << QStringLiteral("Tindrel_Invoice_") + QString(239, QLatin1Char('7'))
                                        << QStringLiteral("Sales_Invoice_2024-05-01_") + QString(226, QLatin1Char('7'))
                                               + QStringLiteral(".pdf");
        // The right-to-left override character is removed, so the name visibly ends in the real
        // ".pdf" extension.
        QTest::newRow("bidirectional controls") << QStringLiteral("\u202Efdp.exe") << "2024-05-01 10:00:00"
                                                << "Tindrel_Invoice_fdp.exe"
                                                << "Sales_Invoice_2024-05-01_fdp.exe.pdf";
    }

    void names()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(QString, salesDate);
        QFETCH(QString, jobName);
        QFETCH(QString, fileName);
        QCOMPARE(ReceiptPrintRules::jobName(invoiceNo), jobName);
        ReceiptPrintModel first;
        first.invoiceNo = invoiceNo;
        first.salesDate = salesDate;
        QCOMPARE(ReceiptPrintRules::shareFileName(first), fileName);
    }

    // The stored name wins over the index and is matched without regard to case. A named printer
    // that is no longer listed fails even if the index would be valid. Only when no name is stored
    // does the index decide, and -1 or an index past the end fails.
    void receiptPrinter_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("storedIndex");
        QTest::addColumn<QString>("found"); // "" for a failure

        const QStringList two{QStringLiteral("Front"), QStringLiteral("Receipt80")};
        // The stored index went stale when the list changed order; the name still finds it.
        QTest::newRow("by name over a stale index") << two << "Receipt80" << 0 << "Receipt80";
        QTest::newRow("name without regard to case") << two << "receipt80" << -1 << "Receipt80";
        QTest::newRow("named printer gone") << two << "Kitchen" << 1 << "";
        QTest::newRow("no name, index") << two << "" << 1 << "Receipt80";
        QTest::newRow("no name, none chosen") << two << "" << -1 << "";
        QTest::newRow("no name, index past the list") << two << "" << 2 << "";
        QTest::newRow("empty list") << QStringList() << "" << 0 << "";
    }

    void receiptPrinter()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, storedName);
        QFETCH(int, storedIndex);
        QFETCH(QString, found);
        GlobalPrinters &printers = globalPrinters();
        for (const QString &name : listed)
            printers.printerList.append(printer(name));
        printers.receiptPrinterName = storedName;
        printers.receiptPrinterIndex = storedIndex;

        // The failure message is checked as non-empty, so a missing printer always has something
        // to show the user.
        const auto result = ReceiptPrintRules::receiptPrinter(printers);
        if (found.isEmpty()) {
            QVERIFY(!result.ok());
            QVERIFY(!result.error().isEmpty());
        } else {
            QVERIFY2(result.ok(), qPrintable(result.error()));
            QCOMPARE(result->name, found);
        }
    }

    // Only a non-empty JSON list of records with correctly typed fields loads. A missing key,
    // empty text, an empty list, an object, and a quantity given as text all fail.
    void loadLastPrint_data()
    {
        QTest::addColumn<QString>("stored"); // "<absent>" for no key
        QTest::addColumn<bool>("ok");
        QTest::newRow("one line") << oneLine << true;
        QTest::newRow("absent") << "<absent>" << false;
        QTest::newRow("empty text") << "" << false;
        QTest::newRow("empty list") << "[]" << false;
        QTest::newRow("not a list") << R"({"invoice_no":"1"})" << false;
        QTest::newRow("text for a number") << R"([{"invoice_no":"1","item_qty":"2"}])" << false;
    }

    void loadLastPrint()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ok);
        // The previously loaded sale is seeded first, so the failure rows can prove it survives.
        ReceiptPrintModel earlier;
        earlier.invoiceNo = QStringLiteral("earlier");
        appData().sale.lastPrint = {earlier};
        // The "<absent>" marker skips writing the key entirely, which tests the case where nothing
        // was ever saved.
        if (stored != QLatin1String("<absent>"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), stored).ok());

        const auto lines = ReceiptPrintRules::loadLastPrint();
        QCOMPARE(lines.ok(), ok);
        if (ok) {
            QCOMPARE(lines->size(), 1);
            // A successful load replaces the app's last-print lines with exactly what was
            // returned.
            QCOMPARE(appData().sale.lastPrint, *lines);
            QCOMPARE(appData().sale.lastPrint.first().invoiceNo, QStringLiteral("0000041"));
        } else {
            // A sale that cannot be read leaves the last one that could.
            QCOMPARE(appData().sale.lastPrint, QList<ReceiptPrintModel>{earlier});
        }
    }
};

// Runs without a GUI application; including the generated moc file supplies the meta-object code
// for the Q_OBJECT test class declared in this source file.
QTEST_GUILESS_MAIN(TestReceiptPrintRules)
#include "tst_receipt_print_rules.moc"
