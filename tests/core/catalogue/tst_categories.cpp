/*
 * Tests the category operations against a store kept in a new temporary data folder for each case.
 * Covered are parsing typed codes, the form checks, search, the suggested next code, loading the
 * stored list, and adding or editing categories. Each add or edit case writes the "categories" key
 * with store(), calls the operation, compares the outcome and the returned list, then reads the
 * key back with stored() to see what was written or kept. cats() and text() turn the compact
 * "code:name,..." form of the data rows into model lists and back. init must run before every case
 * so the loaded store is dropped and pointed at the new folder.
 */
#include "core/catalogue/category_ops.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>
#include <memory>
#include <optional>
#include <sys/resource.h>

using Categories = QList<ProductCategoryModel>;
using CategoryOps::SaveOutcome;

// These declarations let QTest data columns hold optional codes and save outcomes; without them
// addColumn and QFETCH do not compile for these types.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(CategoryOps::SaveOutcome)

namespace {

// "1:DRINKS,3:FOOD" -> two categories, in that order.
Categories cats(const QString &listed)
{
    Categories list;
    // An empty row means an empty list; without this check, splitting "" would yield one part and
    // so one category.
    if (listed.isEmpty())
        return list;
    // Each part is cut at its first colon, so names may contain colons but never commas. Example:
    // "12:SNACKS 2" gives code 12 and name "SNACKS 2".
    for (const QString &part : listed.split(QLatin1Char(','))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        ProductCategoryModel c;
        // toLongLong gives 0 for text that is not a number, so a part such as "x:A" becomes code
        // 0.
        c.categoryCode = part.left(colon).toLongLong();
        c.categoryName = part.mid(colon + 1);
        list.append(c);
    }
    return list;
}

// Keeps the list's own order without sorting, so comparing these texts checks order as well as
// content. An empty list gives "".
QString text(const Categories &list)
{
    QStringList parts;
    for (const ProductCategoryModel &c : list)
        parts.append(QString::number(c.categoryCode) + QLatin1Char(':') + c.categoryName);
    return parts.join(QLatin1Char(','));
}

// What "categories" holds now, as "code:name,..." or "<absent>" / the raw
// text when it is not a readable list.
QString stored()
{
    // Three layers are unpacked here: the store call may fail, the key may be absent, and its text
    // may not parse as a list.
    const Result<std::optional<QString>> raw = SharedPreferencesHelper::getString(StoreKeys::categories);
    if (!raw)
        return QStringLiteral("<store failed>");
    if (!raw->has_value())
        return QStringLiteral("<absent>");
    // Both empty text and "[]" come out as "" here, because text() of an empty list is empty. That
    // is why the "empty text" edit row expects "".
    const Result<Categories> list = ProductCategoryModel::listFromText(*raw);
    // Unreadable text is returned with a "<raw>" prefix, so a row can name the exact text that
    // must be left untouched.
    return list ? text(*list) : QStringLiteral("<raw>") + **raw;
}

// Puts `value` under "categories": "<absent>" removes the key, "<raw>..."
// writes the text as it stands, anything else is a "code:name" list.
void store(const QString &value)
{
    // Removing the key lets a row start from a store that has never held categories.
    if (value == QLatin1String("<absent>")) {
        QVERIFY(SharedPreferencesHelper::remove(StoreKeys::categories).ok());
        return;
    }
    // mid(5) strips the five characters of "<raw>"; "<raw>" alone therefore writes empty text.
    const QString raw =
        value.startsWith(QLatin1String("<raw>")) ? value.mid(5) : ProductCategoryModel::listToText(cats(value));
    QVERIFY(SharedPreferencesHelper::setString(StoreKeys::categories, raw).ok());
}

} // namespace

class TestCategories : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every data row as well as every function, so no row sees files or
    // cached values left by another. Dropping the loaded store makes the next access read from the
    // new folder.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        AppPaths::setDataFolderOverride(m_folder->path());
        SharedPreferencesHelper::discardLoaded();
    }

    // The store is dropped before the override is cleared and the folder deleted, so nothing
    // cached still refers to the removed files.
    void cleanup()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_folder.reset();
    }

    // Rules for typed codes: an optional sign, ASCII decimal digits only, and blanks trimmed only
    // at the ends. Hex, a decimal point, inner blanks, a lone sign and non-ASCII digits are
    // refused. The whole qint64 range is accepted.
    void codeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<qint64>>("code");
        const std::optional<qint64> none;
        QTest::newRow("leading zeros") << "007" << std::optional<qint64>(7);
        QTest::newRow("minus") << "-3" << std::optional<qint64>(-3);
        QTest::newRow("plus") << "+5" << std::optional<qint64>(5);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        QTest::newRow("blanks around") << "  12 " << std::optional<qint64>(12);
        QTest::newRow("letter") << "12a" << none;
        QTest::newRow("inner blank") << "1 2" << none;
        QTest::newRow("decimal point") << "1.0" << none;
        QTest::newRow("hex") << "0x10" << none;
        QTest::newRow("sign alone") << "-" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("arabic-indic digits") << QStringLiteral("١٢") << none;
        QTest::newRow("largest") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest") << "-9223372036854775808"
                                  << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // This is one past the qint64 maximum, so it must give no code rather than wrap around.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << none;
    }
    void codeText()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<qint64>, code);
        QCOMPARE(CategoryOps::parseCode(typed), code);
    }

    // Code text only has to be non-empty here; whether it is a number is settled when saving. A
    // name needs at least two characters. storedName upper-cases names, and Arabic text has no
    // case, so it comes back unchanged.
    void formValidation()
    {
        QVERIFY(!CategoryOps::isCodeTextValid(QString()));
        QVERIFY(CategoryOps::isCodeTextValid(QStringLiteral("x"))); // a number or not is the save's business
        QVERIFY(!CategoryOps::isNameTextValid(QStringLiteral("A")));
        QVERIFY(CategoryOps::isNameTextValid(QStringLiteral("AB")));
        QCOMPARE(CategoryOps::storedName(QStringLiteral("soft drinks")), QStringLiteral("SOFT DRINKS"));
        QCOMPARE(CategoryOps::storedName(QStringLiteral("مشروبات")), QStringLiteral("مشروبات"));
    }

    // A query that parses as a code matches codes exactly; name matching is a case-blind substring
    // test. Example: "2" finds code 2 and the name "SNACKS 2" but not 20, while "012" and " 12 "
    // find only code 12 and "2a" finds nothing.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Stored in this order; the search keeps it.
        QTest::newRow("digit finds code and names") << "2"
                                                    << "2:FOOD,12:SNACKS 2";
        QTest::newRow("letters in any case") << "dr"
                                             << "20:Dried Fruit,1:DRINKS";
        QTest::newRow("digits and letters by name only") << "2a"
                                                         << "";
        QTest::newRow("number with blanks by code") << " 12 "
                                                    << "12:SNACKS 2";
        QTest::newRow("leading zeros by code") << "012"
                                               << "12:SNACKS 2";
        QTest::newRow("negative code") << "-4"
                                       << "-4:OLD -4";
        QTest::newRow("empty finds all") << ""
                                         << "20:Dried Fruit,1:DRINKS,2:FOOD,12:SNACKS 2,-4:OLD -4";
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        const Categories all = cats(QStringLiteral("20:Dried Fruit,1:DRINKS,2:FOOD,12:SNACKS 2,-4:OLD -4"));
        QCOMPARE(text(CategoryOps::search(all, typed)), found);
    }

    // The suggestion is one above the highest code, not the last, and is 1 for an empty list. Gaps
    // stay unfilled, and at the qint64 maximum it stays at the maximum instead of overflowing.
    void suggestedCode_data()
    {
        QTest::addColumn<QString>("categories");
        QTest::addColumn<qint64>("suggested");
        QTest::newRow("none") << "" << qint64(1);
        QTest::newRow("gap is not filled") << "1:A,3:B,4:C" << qint64(5);
        QTest::newRow("highest, not last") << "10:A,2:B" << qint64(11);
        QTest::newRow("only negative") << "-5:A" << qint64(-4);
        QTest::newRow("top of the range")
            << QStringLiteral("%1:A").arg(std::numeric_limits<qint64>::max()) << std::numeric_limits<qint64>::max();
    }
    void suggestedCode()
    {
        QFETCH(QString, categories);
        QFETCH(qint64, suggested);
        QCOMPARE(CategoryOps::suggestedCode(cats(categories)), suggested);
    }

    // An absent key or empty text loads as success with no list, so the caller keeps what it
    // shows. "[]" loads as an empty list. Lists come back sorted by code, and equal codes keep
    // their stored order (2:TWO before 2:DEUX). A code given as a string or as 1.0 fails the load.
    void load_data()
    {
        QTest::addColumn<QString>("storedValue");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("absent keeps what is shown") << "<absent>" << true << false << "";
        QTest::newRow("empty text keeps what is shown") << "<raw>" << true << false << "";
        QTest::newRow("empty list") << "<raw>[]" << true << true << "";
        QTest::newRow("codes as numbers") << "10:TEN,2:TWO,1:ONE,2:DEUX" << true << true << "1:ONE,2:TWO,2:DEUX,10:TEN";
        QTest::newRow("not JSON") << "<raw>not json" << false << false << "";
        QTest::newRow("not a list") << R"(<raw>{"category_code":1})" << false << false << "";
        QTest::newRow("code as text") << R"(<raw>[{"category_code":"1","category_name":"A"}])" << false << false << "";
        QTest::newRow("code as real") << R"(<raw>[{"category_code":1.0,"category_name":"A"}])" << false << false << "";
        QTest::newRow("code missing") << R"(<raw>[{"category_name":"A"}])" << false << false << "";
    }
    // The result is a Result holding an optional list; when loading fails, only that failure is
    // checked.
    void load()
    {
        QFETCH(QString, storedValue);
        QFETCH(bool, ok);
        QFETCH(bool, hasList);
        QFETCH(QString, loaded);
        store(storedValue);
        const auto result = CategoryOps::load();
        QCOMPARE(result.ok(), ok);
        // On failure there is no value to inspect, so the list checks are skipped.
        if (!ok)
            return;
        QCOMPARE(result->has_value(), hasList);
        if (hasList)
            QCOMPARE(text(**result), loaded);
    }

    // "before" is the stored value, "inMemory" the list the caller shows, "after" what stored()
    // reads back, and "shown" the returned list. A new category is appended to the stored list,
    // and the returned list is sorted by code. A code taken in the shown list or in the store is
    // refused, with the store unchanged and an empty list returned.
    void add_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("inMemory");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<SaveOutcome>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");

        QTest::newRow("first ever") << "<absent>"
                                    << ""
                                    << "007"
                                    << "drinks" << true << SaveOutcome::Saved << "7:DRINKS"
                                    << "7:DRINKS";
        QTest::newRow("into an empty list") << "<raw>[]"
                                            << ""
                                            << "1"
                                            << "Food" << true << SaveOutcome::Saved << "1:FOOD"
                                            << "1:FOOD";
        // Trace: stored "4:C,1:A,3:B" plus code 2 "bread" is stored as "4:C,1:A,3:B,2:BREAD" and
        // shown as "1:A,2:BREAD,3:B,4:C".
        QTest::newRow("appended last, shown in code order")
            << "4:C,1:A,3:B"
            << "1:A,3:B,4:C"
            << "2"
            << "bread" << true << SaveOutcome::Saved << "4:C,1:A,3:B,2:BREAD"
            << "1:A,2:BREAD,3:B,4:C";
        // " -3 " is trimmed to -3 and "ab" upper-cased to "AB"; in code order -3 comes before 1.
        QTest::newRow("zero and negative codes") << "1:A"
                                                 << "1:A"
                                                 << " -3 "
                                                 << "ab" << true << SaveOutcome::Saved << "1:A,-3:AB"
                                                 << "-3:AB,1:A";
        QTest::newRow("a shared name") << "1:TEA"
                                       << "1:TEA"
                                       << "2"
                                       << "tea" << true << SaveOutcome::Saved << "1:TEA,2:TEA"
                                       << "1:TEA,2:TEA";
        QTest::newRow("arabic name unchanged") << "<absent>"
                                               << ""
                                               << "5" << QStringLiteral("مشروبات") << true << SaveOutcome::Saved
                                               << QStringLiteral("5:مشروبات") << QStringLiteral("5:مشروبات");
        QTest::newRow("taken code") << "1:A,3:B,4:C"
                                    << "1:A,3:B,4:C"
                                    << "4"
                                    << "new" << true << SaveOutcome::CodeExists << "1:A,3:B,4:C"
                                    << "";
        QTest::newRow("taken as 04") << "1:A,4:C"
                                     << "1:A,4:C"
                                     << "04"
                                     << "new" << true << SaveOutcome::CodeExists << "1:A,4:C"
                                     << "";
        QTest::newRow("taken in memory only") << "1:A"
                                              << "1:A,9:Z"
                                              << "9"
                                              << "new" << true << SaveOutcome::CodeExists << "1:A"
                                              << "";
        QTest::newRow("taken in the store only") << "1:A,9:Z"
                                                 << "1:A"
                                                 << "9"
                                                 << "new" << true << SaveOutcome::CodeExists << "1:A,9:Z"
                                                 << "";
        QTest::newRow("letter in the code") << "1:A"
                                            << "1:A"
                                            << "12a"
                                            << "new" << true << SaveOutcome::CodeNotANumber << "1:A"
                                            << "";
        // When ok is false, only the non-empty error and the untouched stored text are checked;
        // the outcome and shown columns are not read.
        QTest::newRow("unreadable list is kept")
            << "<raw>[{\"category_code\":\"x\"}]"
            << "1:A"
            << "2"
            << "new" << false << SaveOutcome::Saved << "<raw>[{\"category_code\":\"x\"}]"
            << "";
        QTest::newRow("not JSON is kept") << "<raw>[oops"
                                          << ""
                                          << "2"
                                          << "new" << false << SaveOutcome::Saved << "<raw>[oops"
                                          << "";
    }
    // Every row ends by reading the store back, so a refused or failed add is also checked to have
    // written nothing.
    void add()
    {
        QFETCH(QString, before);
        QFETCH(QString, inMemory);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(SaveOutcome, outcome);
        QFETCH(QString, after);
        QFETCH(QString, shown);

        store(before);
        const auto result = CategoryOps::addCategory(code, name, cats(inMemory));
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(result->outcome, outcome);
            QCOMPARE(text(result->categories), shown);
        } else {
            QVERIFY(!result.error().isEmpty());
        }
        QCOMPARE(stored(), after);
    }

    // An edit finds its category in the store by former code plus former name, with names compared
    // regardless of case. A changed code keeps the category's place in the stored list. If the
    // stored entry no longer matches, or the key is absent or empty, the outcome is NotFound and
    // nothing is written.
    void edit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("formerCode");
        QTest::addColumn<QString>("formerName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<SaveOutcome>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");

        QTest::newRow("name only, in place") << "4:C,1:A,3:B" << qint64(1) << "A"
                                             << "1"
                                             << "apples" << true << SaveOutcome::Saved << "4:C,1:APPLES,3:B"
                                             << "1:APPLES,3:B,4:C";
        // Trace: in "4:C,1:A,3:B", 1:A becomes 30:A in place, giving "4:C,30:A,3:B", and is shown
        // sorted as "3:B,4:C,30:A".
        QTest::newRow("new free code") << "4:C,1:A,3:B" << qint64(1) << "A"
                                       << "30"
                                       << "A" << true << SaveOutcome::Saved << "4:C,30:A,3:B"
                                       << "3:B,4:C,30:A";
        // "001" parses to the category's own code 1, so it does not count as a clash with itself.
        QTest::newRow("same code written as 001") << "1:A,2:B" << qint64(1) << "A"
                                                  << "001"
                                                  << "AA" << true << SaveOutcome::Saved << "1:AA,2:B"
                                                  << "1:AA,2:B";
        QTest::newRow("former name without regard to case") << "1:Tea" << qint64(1) << "TEA"
                                                            << "1"
                                                            << "tea" << true << SaveOutcome::Saved << "1:TEA"
                                                            << "1:TEA";
        QTest::newRow("shared name, found by code") << "1:TEA,2:TEA" << qint64(2) << "TEA"
                                                    << "2"
                                                    << "green tea" << true << SaveOutcome::Saved << "1:TEA,2:GREEN TEA"
                                                    << "1:TEA,2:GREEN TEA";
        // A clash with another category refuses the whole edit, including the new name.
        QTest::newRow("another category's code refuses all")
            << "1:A,2:B" << qint64(1) << "A"
            << "2"
            << "new name" << true << SaveOutcome::CodeExists << "1:A,2:B"
            << "";
        QTest::newRow("letter in the code") << "1:A" << qint64(1) << "A"
                                            << "1x"
                                            << "B" << true << SaveOutcome::CodeNotANumber << "1:A"
                                            << "";
        QTest::newRow("renamed elsewhere meanwhile") << "1:Z" << qint64(1) << "A"
                                                     << "1"
                                                     << "B" << true << SaveOutcome::NotFound << "1:Z"
                                                     << "";
        QTest::newRow("missing list") << "<absent>" << qint64(1) << "A"
                                      << "1"
                                      << "B" << true << SaveOutcome::NotFound << "<absent>"
                                      << "";
        QTest::newRow("empty text") << "<raw>" << qint64(1) << "A"
                                    << "1"
                                    << "B" << true << SaveOutcome::NotFound << ""
                                    << "";
        QTest::newRow("unreadable list is kept") << "<raw>[1,2]" << qint64(1) << "A"
                                                 << "1"
                                                 << "B" << false << SaveOutcome::Saved << "<raw>[1,2]"
                                                 << "";
    }
    void edit()
    {
        QFETCH(QString, before);
        QFETCH(qint64, formerCode);
        QFETCH(QString, formerName);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(SaveOutcome, outcome);
        QFETCH(QString, after);
        QFETCH(QString, shown);

        store(before);
        // The empty shown list means only the stored list can produce a clash in these rows.
        const auto result = CategoryOps::editCategory(formerCode, formerName, code, name, Categories());
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(result->outcome, outcome);
            QCOMPARE(text(result->categories), shown);
        } else {
            QVERIFY(!result.error().isEmpty());
        }
        QCOMPARE(stored(), after);
    }

    // The store holds only 1:A, but the shown list also has 7:G. Being refused shows the edit
    // checks clashes against the shown list too.
    void editRefusesACodeShownButNoLongerStoredElsewhere()
    {
        store(QStringLiteral("1:A"));
        const auto result = CategoryOps::editCategory(1, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("A"),
                                                      cats(QStringLiteral("1:A,7:G")));
        QVERIFY(result.ok());
        QCOMPARE(result->outcome, SaveOutcome::CodeExists);
        QCOMPARE(stored(), QStringLiteral("1:A"));
    }

    void aWriteThatFailsIsNotReportedAsSaved()
    {
        store(QStringLiteral("1:A,2:B"));
        const QString before = stored();

        // A file-size limit makes the write fail, for root as well.
        struct rlimit old {};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process. Ignoring
        // it makes the write fail with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered, so the process can raise it back afterwards without
        // privilege.
        small.rlim_cur = 16;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const auto added = CategoryOps::addCategory(QStringLiteral("3"), QStringLiteral("cc"), Categories());
        const auto edited =
            CategoryOps::editCategory(1, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("aa"), Categories());
        // The limit and handler are restored before any check, because a failing QVERIFY returns
        // at once and would otherwise leave them in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!added.ok());
        QVERIFY(!edited.ok());
        // "before" was read through stored() itself, so the comparison does not depend on how the
        // list text is spelled.
        QCOMPARE(stored(), before);
    }

private:
    // Held by pointer so init can make a new folder for each case and cleanup can delete it by
    // resetting.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Builds a main with a QCoreApplication only, since these tests need no GUI.
QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
