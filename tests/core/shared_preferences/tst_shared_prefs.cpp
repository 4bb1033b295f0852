/*
 * Tests the prefixed JSON preference store through the static SharedPreferencesHelper and, more
 * directly, through StoreDocument parse, check, edit and encode. Each test gets a new,
 * not-yet-created data folder from init(). It writes values or raw file bytes, then compares the
 * exact file bytes and the values read back. restart() drops the loaded copy so the next call
 * reads the file again, as a new start would. Failure cases limit file size or folder permissions,
 * or feed unreadable files, and check that the file and memory are unchanged. A child process
 * started through main with --crash-writer is killed again and again to show that a write leaves
 * either the old file or the new one.
 */
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/bounded_json.h"

#include "support/kill_rounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// An absent file and one that cannot be opened both give an empty array, the same as an empty
// file; the kill test relies on this when it treats empty bytes as a failure.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY inside a void helper only returns from the helper, but the failure is still recorded
    // against the running test.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The child of the crash test: rewrites the store for ever. Each write stores a
// list whose every element is the round number, so a torn file cannot pass.
int runCrashWriter(const QString &folder)
{
    // Points the store at the parent's folder before the first load, so both processes use the
    // same file.
    AppPaths::setDataFolderOverride(folder);
    if (!SharedPreferencesHelper::initialize())
        return 2;
    // Continues from the stored round, so rounds keep rising across kills. If a kill falls between
    // the two writes below, the stored round is one behind the list. The next child then rewrites
    // that same round, which keeps the parent's not-decreasing check true.
    qint64 round = SharedPreferencesHelper::getInt(QStringLiteral("round")).value().value_or(0);
    bool announced = false;
    for (;;) {
        ++round;
        QByteArray list = "[";
        // The length varies with the round so the file size changes from write to write: round 1
        // gives 2001 elements and round 3000 gives 2000. The parent recomputes this length.
        const int n = 2000 + int(round % 3000);
        for (int i = 0; i < n; ++i) {
            if (i)
                list += ',';
            list += QByteArray::number(round);
        }
        list += ']';
        // The list is written before the round, so the list on disk is never older than the stored
        // round. Exit code 3 tells a failed write apart from the failed initialize (2).
        if (!SharedPreferencesHelper::setString(QStringLiteral("sales"), QString::fromUtf8(list)))
            return 3;
        if (!SharedPreferencesHelper::setInt(QStringLiteral("round"), round))
            return 3;
        if (!announced) {
            // The parent kills only once writes are under way, however slow the start.
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
    }
}

} // namespace

class TestSharedPrefs : public QObject {
    Q_OBJECT

private:
    // Held by pointer so init() can replace it before each test; destroying the old QTemporaryDir
    // removes its folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;

    QString storePath() const { return m_folder + QStringLiteral("/tindrel_store.json"); }
    void restart() { SharedPreferencesHelper::discardLoaded(); }

private Q_SLOTS:
    // Qt Test runs this before every test function, so no test sees another's folder or loaded
    // store.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // A folder that does not exist yet: the store creates it.
        m_folder = m_dir->path() + QStringLiteral("/data/Kestrune Enterprises/Tindrel");
        AppPaths::setDataFolderOverride(m_folder);
        // Without this, a store loaded by the previous test would still answer for the old folder.
        SharedPreferencesHelper::discardLoaded();
    }

    void freshFolderGivesEmptyStoreAndFirstWriteCreatesOneMember()
    {
        // initialize succeeds on a folder with no store file and creates the folder, but it does
        // not create the file.
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QVERIFY(QDir(m_folder).exists());
        QVERIFY(!QFile::exists(storePath()));
        for (const char *key : {"business_name", "token_number", "smart_checkout", "margin_left"}) {
            const QString k = QString::fromLatin1(key);
            QCOMPARE(SharedPreferencesHelper::getString(k).value(), std::nullopt);
        }
        QVERIFY(SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value() == std::nullopt);

        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("country_code"), QStringLiteral("966")).ok());
        // The first write creates the file with only the prefixed member, in compact form with no
        // blanks.
        QCOMPARE(readAll(storePath()), QByteArray(R"({"tindrel.country_code":"966"})"));
    }

    void everyKindIsWrittenCompactlyInFirstWrittenOrder()
    {
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("AL \"NOOR\"\n")).ok());
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 7).ok());
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("auto_print"), false).ok());
        // A whole-valued real is written with a fractional part (20.0), which is what keeps it
        // from reading back as an int (see "real as int").
        QVERIFY(SharedPreferencesHelper::setDouble(QStringLiteral("margin_left"), 20).ok());
        QVERIFY(SharedPreferencesHelper::setDouble(QStringLiteral("margin_top"), 2.5).ok());
        // Rewriting an early key keeps its place.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("مخبز")).ok());

        const QByteArray expected =
            QStringLiteral(R"({"tindrel.business_name":"مخبز","tindrel.token_number":7,"tindrel.auto_print":false,)"
                           R"("tindrel.margin_left":20.0,"tindrel.margin_top":2.5})")
                .toUtf8();
        QCOMPARE(readAll(storePath()), expected);

        // Reading back from the file shows each kind survives the encoding, not just the in-memory
        // value.
        restart();
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(), QStringLiteral("مخبز"));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value(), 7);
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("auto_print")).value(), false);
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(), 20.0);
    }

    void textsRoundTripWhateverTheyHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("escapes") << QStringLiteral("a\"b\\c\nd\te\x01f/");
        QTest::newRow("json list") << QStringLiteral(R"([{"item_qty":5.0,"item":"x"}])");
        QTest::newRow("arabic and emoji") << QStringLiteral("قهوة ☕ 😀");
        QTest::newRow("empty") << QString();
        // Long runs are skipped eight bytes at a time: escapes at every offset of a word.
        QString mixed;
        // For example, i = 2 gives "aa" followed by control character 3 and "é", and i = 9 gives
        // no 'a' and a quote. The run length cycles through 0 to 8, so the escaped character lands
        // at each offset of a word.
        for (int i = 0; i < 64; ++i)
            mixed += QString(i % 9, QLatin1Char('a'))
                     + QChar(i % 3 == 0   ? 0x22
                             : i % 3 == 1 ? 0x5C
                                          : (i % 31) + 1)
                     + QStringLiteral("é");
        QTest::newRow("escapes at every offset") << mixed;
    }
    void textsRoundTripWhateverTheyHold()
    {
        QFETCH(QString, text);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("k"), text).ok());
        restart();
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("k")).value(), text);
        // Besides the round trip, the file must also stay valid for Qt's own JSON reader.
        QVERIFY(!QJsonDocument::fromJson(readAll(storePath())).isNull());
    }

    void textThatIsNotValidUnicodeIsStillSaved()
    {
        // A lone surrogate has no UTF-8 form; the save must not be lost for it.
        QString broken = QStringLiteral("ab");
        broken.insert(1, QChar(0xD800));
        // The write must succeed, and a later write must still work on the file it left behind.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("k"), broken).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("after"), QStringLiteral("ok")).ok());
        restart();
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("after")).value(), QStringLiteral("ok"));
        const QString back = SharedPreferencesHelper::getString(QStringLiteral("k")).value().value();
        // Only the characters around the surrogate are checked; what the surrogate itself becomes
        // is not fixed by this test.
        QVERIFY(back.startsWith(QLatin1Char('a')) && back.endsWith(QLatin1Char('b')));
    }

    void nonFiniteRealsAreRefused()
    {
        QVERIFY(SharedPreferencesHelper::setDouble(QStringLiteral("margin_left"), 1.0).ok());
        for (double bad :
             {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
            QVERIFY(!SharedPreferencesHelper::setDouble(QStringLiteral("margin_left"), bad).ok());
        restart();
        // After a reload the last accepted value, 1.0, is still there, so nothing from the refused
        // writes reached the file.
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(), 1.0);
    }

    void getOfAnotherKindFails_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("getter");
        QTest::newRow("text as int") << QByteArray(R"({"tindrel.k":"5"})") << "int";
        QTest::newRow("int as text") << QByteArray(R"({"tindrel.k":5})") << "string";
        // A number written with a fractional part is a real even when it is whole, so the int
        // getter refuses it.
        QTest::newRow("real as int") << QByteArray(R"({"tindrel.k":5.0})") << "int";
        QTest::newRow("flag as int") << QByteArray(R"({"tindrel.k":true})") << "int";
        // Booleans and numbers are distinct kinds: 1 is not true.
        QTest::newRow("int as flag") << QByteArray(R"({"tindrel.k":1})") << "bool";
        QTest::newRow("text as real") << QByteArray(R"({"tindrel.k":"2.5"})") << "double";
        QTest::newRow("flag as real") << QByteArray(R"({"tindrel.k":false})") << "double";
    }
    void getOfAnotherKindFails()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, getter);
        // No initialize here: the getter loads the raw file on demand.
        QDir().mkpath(m_folder);
        writeRaw(storePath(), file);
        const QString k = QStringLiteral("k");
        bool failed = false;
        if (getter == QLatin1String("int"))
            failed = !SharedPreferencesHelper::getInt(k).ok();
        else if (getter == QLatin1String("string"))
            failed = !SharedPreferencesHelper::getString(k).ok();
        else if (getter == QLatin1String("bool"))
            failed = !SharedPreferencesHelper::getBool(k).ok();
        else
            failed = !SharedPreferencesHelper::getDouble(k).ok();
        // A kind mismatch is an error result, not an absent value, so callers can tell it apart
        // from a missing key.
        QVERIFY(failed);
    }

    void wholeNumberUnderARealKeyReadsAsReal()
    {
        QDir().mkpath(m_folder);
        writeRaw(storePath(), R"({"tindrel.margin_left":20})");
        // The real getter accepts a plain integer, so files holding 20 for a real key still read.
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(), 20.0);
        QVERIFY(SharedPreferencesHelper::setDouble(QStringLiteral("margin_left"), 20).ok());
        // Rewriting the same value changes its spelling from 20 to 20.0, the store's own form for
        // reals.
        QCOMPARE(readAll(storePath()), QByteArray(R"({"tindrel.margin_left":20.0})"));
    }

    void membersWithoutThePrefixSurviveEveryWrite()
    {
        QDir().mkpath(m_folder);
        // The members without the prefix hold nested objects, arrays and reals to show they are
        // carried through whole.
        writeRaw(storePath(), R"({"other.key":{"a":[1,2.50,"x"]},"tindrel.a":"1","quillet.b":3,"tindrel.list":[1,2]})");
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), QStringLiteral("1"));
        // Unprefixed members are not the store's keys, whatever their names say.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("other.key")).value(), std::nullopt);
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("b")).value(), std::nullopt);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("2")).ok());
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("c"), 3).ok());
        // Other members are re-encoded, not copied: 2.50 comes back as 2.5. They keep their
        // places, and the new prefixed key goes last.
        QCOMPARE(
            readAll(storePath()),
            QByteArray(
                R"({"other.key":{"a":[1,2.5,"x"]},"tindrel.a":"2","quillet.b":3,"tindrel.list":[1,2],"tindrel.c":3})"));
    }

    void emptyFileLoadsEmptyAndTheFirstWriteFillsIt()
    {
        QDir().mkpath(m_folder);
        // An empty file counts as an empty store, not as unreadable JSON.
        writeRaw(storePath(), QByteArray());
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), std::nullopt);
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("x"), true).ok());
        QCOMPARE(readAll(storePath()), QByteArray(R"({"tindrel.x":true})"));
    }

    // Every file the store cannot read whole is refused like text that is not
    // JSON: nothing is read from it, nothing is written over it.
    void fileTheStoreCannotReadFailsEveryOperationAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A top-level value that is not an object is refused as a whole, even a string that looks
        // like a key.
        QTest::newRow("array") << QByteArray("[1,2,3]");
        QTest::newRow("string") << QByteArray("\"tindrel.a\"");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("null") << QByteArray("null");
        // 1e500 is beyond the double range; the whole file is refused, not just that member.
        QTest::newRow("real out of range") << QByteArray(R"({"tindrel.a":"1","tindrel.margin_left":1e500})");
        QTest::newRow("negative real out of range") << QByteArray(R"({"tindrel.margin_left":-1e309})");
        // Range and depth limits cover members without the prefix too, because the store rewrites
        // them on every write.
        QTest::newRow("out of range without the prefix") << QByteArray(R"({"tindrel.a":"1","other":{"x":[1e500]}})");
        // maxDepth brackets plus the enclosing object make maxDepth + 1 levels, one beyond the
        // limit.
        QTest::newRow("nested one level too deep") << QByteArray(
            "{\"tindrel.a\":" + QByteArray(BoundedJson::maxDepth, '[') + QByteArray(BoundedJson::maxDepth, ']') + "}");
        QTest::newRow("nested 100000 levels without the prefix")
            << QByteArray("{\"tindrel.a\":\"1\",\"other\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"tindrel.a\":\"caf\xe9\"}");
        QTest::newRow("overlong UTF-8") << QByteArray("{\"tindrel.a\":\"\xc0\x80\"}");
        QTest::newRow("a surrogate in UTF-8") << QByteArray("{\"tindrel.a\":\"\xed\xa0\x80\"}");
        QTest::newRow("beyond U+10FFFF") << QByteArray("{\"tindrel.a\":\"\xf4\x90\x80\x80\"}");
        QTest::newRow("a sequence cut by the quote") << QByteArray("{\"tindrel.a\":\"\xe2\x82\"}");
        QTest::newRow("a raw control byte") << QByteArray("{\"tindrel.a\":\"a\x1f\"}");
        QTest::newRow("a name that is not UTF-8") << QByteArray("{\"tindrel.\xff\":\"a\"}");
        QTest::newRow("a comma too many") << QByteArray(R"({"tindrel.a":"1",})");
        QTest::newRow("text after the object") << QByteArray(R"({"tindrel.a":"1"} x)");
        // The explicit length keeps the bytes after the embedded NULs, which a C-string
        // constructor would drop.
        QTest::newRow("a NUL byte after a value") << QByteArray("{\"tindrel.a\":true\0\0\x07b\":0e500}", 29);
        // Everything after the object would be lost at the next write.
        const QByteArray nul(1, '\0');
        QTest::newRow("a NUL byte after the object")
            << QByteArray("{\"tindrel.a\":\"1\"}") + nul + QByteArray("{\"tindrel.users\":\"[]\"}");
        // The object before the NUL is one any JSON reader that stops at the NUL would accept, so
        // this row shows that the NUL and what follows are not ignored.
        QTest::newRow("a NUL byte after an object the reader reads")
            << QByteArray("{\"tindrel.a\" : \"\\u0031\"}") + nul + QByteArray("\"more\"");
        QTest::newRow("a NUL byte at the end") << QByteArray("{}") + nul;
        // The escape is valid JSON syntax but names a lone surrogate, which the store refuses like
        // raw bytes that are not UTF-8.
        QTest::newRow("lone surrogate") << QByteArray("{\"tindrel.a\":\"\\ud800\"}");
        QTest::newRow("cut short") << QByteArray("{\"tindrel.a\":\"1\",\"tindrel.users\":\"[{\\\"user");
    }
    void fileTheStoreCannotReadFailsEveryOperationAndIsKept()
    {
        QFETCH(QByteArray, file);
        QDir().mkpath(m_folder);
        writeRaw(storePath(), file);
        // Refusal starts at initialize and leaves the store unloaded, so later calls try the file
        // again instead of using partial data.
        QVERIFY(!SharedPreferencesHelper::initialize().ok());
        QVERIFY(!SharedPreferencesHelper::isLoaded());
        QVERIFY(!SharedPreferencesHelper::getString(QStringLiteral("a")).ok());
        QVERIFY(!SharedPreferencesHelper::setBool(QStringLiteral("x"), true).ok());
        // The file keeps its exact bytes: a refused file is never rewritten, not even with an
        // empty store.
        QCOMPARE(readAll(storePath()), file);
        // Hidden files are listed too, so a leftover temporary or backup copy would also fail this
        // comparison.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tindrel_store.json")});
    }

    // The check that backups use builds nothing, but must refuse exactly what
    // the reader refuses.
    void checkRefusesWhatTheReaderRefuses_data() { fileTheStoreCannotReadFailsEveryOperationAndIsKept_data(); }
    void checkRefusesWhatTheReaderRefuses()
    {
        QFETCH(QByteArray, file);
        // The same rows go through the full parse and the building-free check; each must refuse
        // every one of them.
        QVERIFY(!StoreDocument::parse(file, "tindrel.").ok());
        QVERIFY(!StoreDocument::check(file).ok());
    }

    void checkTakesWhatTheReaderTakes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("as the store writes") << QByteArray(
            "{\"tindrel.a\":\"x\\n\\u0001\\\"\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\",\"tindrel.b\":-3}");
        QTest::newRow("every kind") << QByteArray(
            R"({"tindrel.a":"x","tindrel.b":-3,"tindrel.c":2.5,"tindrel.d":true,"other":{"n":null,"l":[1,[2]]}})");
        // maxDepth - 1 brackets inside the top-level object reach exactly maxDepth levels, the
        // most that is accepted.
        QTest::newRow("nested up to the limit") << QByteArray("{\"other\":" + QByteArray(BoundedJson::maxDepth - 1, '[')
                                                              + QByteArray(BoundedJson::maxDepth - 1, ']') + "}");
    }
    void checkTakesWhatTheReaderTakes()
    {
        QFETCH(QByteArray, file);
        // Each accepted row must pass both parse and check, so the two agree on both sides of
        // every limit.
        QVERIFY(StoreDocument::parse(file, "tindrel.").ok());
        QVERIFY(StoreDocument::check(file).ok());
    }

    void nestingUpToTheLimitIsKeptByEveryWrite()
    {
        // The file's own object is the first level.
        const QByteArray deepest =
            QByteArray(BoundedJson::maxDepth - 1, '[') + QByteArray(BoundedJson::maxDepth - 1, ']');
        QDir().mkpath(m_folder);
        writeRaw(storePath(), "{\"other\":" + deepest + ",\"tindrel.a\":\"1\"}");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("2")).ok());
        // A write re-encodes the deepest member without hitting the limit, and the file differs
        // only in the changed value.
        QCOMPARE(readAll(storePath()), "{\"other\":" + deepest + ",\"tindrel.a\":\"2\"}");
    }

    void fileThatIsNotJsonFailsEveryOperationAndIsKept()
    {
        QDir().mkpath(m_folder);
        const QByteArray garbage = "{\"tindrel.a\":\"1\",";
        writeRaw(storePath(), garbage);
        // The file ends after a comma, so it is cut short and cannot be parsed.
        QVERIFY(!SharedPreferencesHelper::initialize().ok());
        QVERIFY(!SharedPreferencesHelper::isLoaded());
        QVERIFY(!SharedPreferencesHelper::getString(QStringLiteral("a")).ok());
        // The failed set must not write a fresh file over the unreadable one.
        QVERIFY(!SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("2")).ok());
        QCOMPARE(readAll(storePath()), garbage);

        // Once the file is readable again, the next operation loads it.
        writeRaw(storePath(), R"({"tindrel.a":"1"})");
        // No initialize call is needed: a failed load leaves the store unloaded, and this getter
        // reads the file again.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), QStringLiteral("1"));
    }

    void removeDropsTheMemberAndAnAbsentKeySucceeds()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("1")).ok());
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("K")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("b"), QStringLiteral("2")).ok());
        // Removal deletes the member from the file at once; the members on either side keep their
        // order.
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("selected_kot_printer_name")).ok());
        QCOMPARE(readAll(storePath()), QByteArray(R"({"tindrel.a":"1","tindrel.b":"2"})"));
        // Removing a key that was never there succeeds and leaves the file as it was.
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("never_there")).ok());
        QCOMPARE(readAll(storePath()), QByteArray(R"({"tindrel.a":"1","tindrel.b":"2"})"));
        // A removed key written again goes to the end.
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("K")).ok());
        QCOMPARE(readAll(storePath()),
                 QByteArray(R"({"tindrel.a":"1","tindrel.b":"2","tindrel.selected_kot_printer_name":"K"})"));
    }

    void writingAKeyReplacesItsKind()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("k"), QStringLiteral("x")).ok());
        // The int replaces the text in the same member rather than adding another.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("k"), 4).ok());
        // The old kind is gone, so the string getter fails with a kind error instead of returning
        // the old text.
        QVERIFY(!SharedPreferencesHelper::getString(QStringLiteral("k")).ok());
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("k")).value(), 4);
    }

    void reloadAfterTheFileIsReplaced()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("OLD")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("40")).ok());
        // A restore copies another store file over this one.
        writeRaw(storePath(), R"({"tindrel.business_name":"RESTORED","tindrel.invoice_number":"7"})");
        // discardLoaded is needed: as initializeKeepsALoadedStore shows, initialize alone keeps
        // the old copy in memory.
        SharedPreferencesHelper::discardLoaded();
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(),
                 QStringLiteral("RESTORED"));
        // The new key goes after the restored members, and nothing from before the restore
        // returns, so the old in-memory state is gone entirely.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("footer_text1"), QStringLiteral("F")).ok());
        QCOMPARE(
            readAll(storePath()),
            QByteArray(
                R"({"tindrel.business_name":"RESTORED","tindrel.invoice_number":"7","tindrel.footer_text1":"F"})"));
    }

    void initializeKeepsALoadedStore()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("1")).ok());
        writeRaw(storePath(), R"({"tindrel.a":"changed behind our back"})");
        // initialize on a loaded store does not reread the file, so the change made behind its
        // back is not seen.
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), QStringLiteral("1"));
    }

    void aWriteThatCannotReachTheDiskFailsAndChangesNothing()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("kept")).ok());
        const QByteArray before = readAll(storePath());

        // A file-size limit makes the write fail for root as well.
        struct rlimit old {};
        // The old limit is saved first so it can be put back right after the one write.
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default; ignoring
        // it turns the overflow into a failed write.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // 64 bytes is more than the current file needs but less than the 1000-character value, so
        // only the new write fails.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const Status st = SharedPreferencesHelper::setString(QStringLiteral("a"), QString(1000, QLatin1Char('x')));
        // The limit and handler are restored before any QVERIFY, because a failed check returns
        // early and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!st.ok());
        QVERIFY(!st.error().isEmpty());
        QCOMPARE(readAll(storePath()), before);
        // The in-memory value also stays "kept": a failed write does not update the loaded copy.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), QStringLiteral("kept"));
        QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 1); // no temporary file left
    }

    void aBatchIsOneWriteAndAllOrNothing()
    {
        QList<QStringList> writes;
        SharedPreferencesHelper::setWriteObserver([&](const QStringList &keys) { writes.append(keys); });
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("gone"), QStringLiteral("x")).ok());
        // A batch can set, replace (invoice_number), remove (gone, by nullopt) and add keys of
        // different kinds in one write.
        QVERIFY(SharedPreferencesHelper::apply({
                                                   {QStringLiteral("last_print"), StoreValue(QStringLiteral("[]"))},
                                                   {QStringLiteral("invoice_number"), StoreValue(QStringLiteral("42"))},
                                                   {QStringLiteral("gone"), std::nullopt},
                                                   {QStringLiteral("token_number"), StoreValue(qint64(6))},
                                               })
                    .ok());
        // invoice_number keeps its original first place, gone disappears, and the new keys follow
        // in batch order.
        QCOMPARE(readAll(storePath()),
                 QByteArray(R"({"tindrel.invoice_number":"42","tindrel.last_print":"[]","tindrel.token_number":6})"));
        // Two single sets plus one batch make three notifications. The batch reports all four of
        // its keys in the order given, including the removed one.
        QCOMPARE(writes.size(), 3);
        QCOMPARE(writes.last(), (QStringList{"last_print", "invoice_number", "gone", "token_number"}));

        // A batch that cannot reach the disk changes nothing, in the file or in memory.
        const QByteArray before = readAll(storePath());
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 32;
        // 32 bytes cannot hold the 500-character sales text, so this batch's write fails.
        setrlimit(RLIMIT_FSIZE, &small);
        const Status st = SharedPreferencesHelper::apply({
            {QStringLiteral("invoice_number"), StoreValue(QStringLiteral("43"))},
            {QStringLiteral("sales"), StoreValue(QString(500, QLatin1Char('s')))},
        });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        SharedPreferencesHelper::setWriteObserver({});
        QVERIFY(!st.ok());
        QCOMPARE(readAll(storePath()), before);
        // Neither change in the failed batch reached memory: invoice_number is still 42 and sales
        // is still absent.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("invoice_number")).value(), QStringLiteral("42"));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(), std::nullopt);
        // Still three: a batch that fails is not reported to the observer.
        QCOMPARE(writes.size(), 3);

        // A non-finite real is refused inside a batch just as it is by setDouble.
        QVERIFY(!SharedPreferencesHelper::apply({{QStringLiteral("m"), StoreValue(std::nan(""))}}).ok());
    }

    // However a file spells its members, it reads as the JSON reader reads it
    // and is written back as the store writes: a file already written so
    // comes back byte for byte.
    void everySpellingReadsAsTheReaderReadsIt_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");
        const QByteArray canonical =
            "{\"tindrel.a\":\"x\\\"y\\\\z\\n\\t\\u0001\\u001f \xd8\xb4\xd8\xa7\xd9\x8a\",\"tindrel.b\":5,"
            "\"tindrel.c\":2.5,\"tindrel.d\":false,\"other\":\"o\"}";
        // A file already in the store's own form must come back byte for byte.
        QTest::newRow("as the store writes") << canonical << canonical;
        QTest::newRow("blanks") << QByteArray(" {\n\t\"tindrel.a\" : \"x\" ,\r\n \"tindrel.b\" :5 } \n")
                                << QByteArray("{\"tindrel.a\":\"x\",\"tindrel.b\":5}");
        QTest::newRow("other escapes") << QByteArray("{\"tindrel.a\":\"a\\/b\\u00e9\\u000a\\u001F\\u0041\"}")
                                       << QByteArray("{\"tindrel.a\":\"a/b\xc3\xa9\\n\\u001fA\"}");
        // With a repeated name the last value wins, but the member keeps the place where the name
        // first appeared.
        QTest::newRow("a name written twice") << QByteArray(R"({"tindrel.a":"1","tindrel.b":2,"tindrel.a":"3"})")
                                              << QByteArray(R"({"tindrel.a":"3","tindrel.b":2})");
        QTest::newRow("an escaped name") << QByteArray(R"({"tindrel.\u0061":"x"})")
                                         << QByteArray(R"({"tindrel.a":"x"})");
        QTest::newRow("members of another program") << QByteArray(R"({"o":"a\/b","n":{"k":[1,2.50]},"tindrel.a":"x"})")
                                                    << QByteArray(R"({"o":"a/b","n":{"k":[1,2.5]},"tindrel.a":"x"})");
        // 1.50e1 becomes 15.0 and stays a real, -0 becomes 0, and 18446744073709551615, the
        // largest unsigned 64-bit value, is kept as written.
        QTest::newRow("numbers")
            << QByteArray(R"({"tindrel.r":1.50e1,"tindrel.w":-0,"tindrel.big":18446744073709551615})")
            << QByteArray(R"({"tindrel.r":15.0,"tindrel.w":0,"tindrel.big":18446744073709551615})");
    }
    void everySpellingReadsAsTheReaderReadsIt()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        Result<StoreDocument> doc = StoreDocument::parse(file, "tindrel.");
        QVERIFY2(doc.ok(), qPrintable(doc.error()));
        // encodeJoined gives the whole file as the store would write it.
        QCOMPARE(doc->encodeJoined(), written);
        // Every text reads as the reader has it.
        const Json read = Json::parse(file.constBegin(), file.constEnd());
        for (auto it = read.begin(); it != read.end(); ++it) {
            const QByteArray name(it.key().data(), qsizetype(it.key().size()));
            if (!name.startsWith("tindrel.") || !it.value().is_string())
                continue;
            const std::string &text = it.value().get_ref<const std::string &>();
            // mid(8) strips the eight bytes of the prefix to get the store's own key.
            const auto value = doc->value(QString::fromUtf8(name.mid(8)));
            QVERIFY(value.has_value());
            QCOMPARE(std::get<QString>(*value), QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }

    void aStoreWrittenBeforeIsWrittenBackAsItWasWhereNothingChanged()
    {
        // A file as the store wrote it before texts were kept escaped: lists
        // inside texts, escapes, a member of another program, every kind.
        const QByteArray old =
            "{\"tindrel.business_name\":\"AL \\\"NOOR\\\" \\\\ BAKERY\\n\",\"tindrel.sales\":\"[{\\\"item\\\":\\\"Tea "
            "\\\\\\\"Gold\\\\\\\"\\\",\\\"item_qty\\\":2.0}]\","
            R"("other":{"keep":[1,2.5,"x"]},"tindrel.token_number":5,"tindrel.margin_left":1.5,"tindrel.smart_checkout":true,)"
            "\"tindrel.arabic\":\"\\u0001 شاي\",\"tindrel.products\":\"[]\"}";
        QVERIFY(QDir().mkpath(m_folder));
        writeRaw(storePath(), old);
        // The file has texts with escaped quotes inside escaped lists, so the store must keep them
        // as written and not re-escape them differently.
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        // Setting token_number to the value it already has still writes, and the file must come
        // out exactly as it was.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 5).ok());
        QCOMPARE(readAll(storePath()), old);
        // The getter decodes one level of escaping: the list inside the text keeps its own escaped
        // quotes.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(),
                 QStringLiteral("[{\"item\":\"Tea \\\"Gold\\\"\",\"item_qty\":2.0}]"));
        QCOMPARE(SharedPreferencesHelper::getUtf8(QStringLiteral("arabic")).value(),
                 std::optional<QByteArray>(QByteArray("\x01 شاي")));

        // A reload and a write of another key change only that key.
        restart();
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 6).ok());
        QByteArray expected = old;
        // Only the token_number member's bytes may differ between the two files.
        expected.replace("\"tindrel.token_number\":5", "\"tindrel.token_number\":6");
        QCOMPARE(readAll(storePath()), expected);
    }

    void aTextIsEditedInPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("appended");
        // Pairs of byte offset and length into the text's UTF-8 bytes, one pair for each
        // replacement.
        QTest::addColumn<QList<int>>("replaceAt"); // from, length, ...
        QTest::addColumn<QByteArrayList>("replaceWith");
        QTest::addColumn<QString>("after");
        QTest::newRow("to an empty list")
            << "[]" << QByteArray(R"([{"a":1}])") << QList<int>{} << QByteArrayList{} << R"([{"a":1}])";
        QTest::newRow("to a list") << "[{\"a\":\"x\\\"y\"}]" << QByteArray("[{\"b\":\"\\n\"},{\"c\":2}]")
                                   << QList<int>{} << QByteArrayList{}
                                   << "[{\"a\":\"x\\\"y\"},{\"b\":\"\\n\"},{\"c\":2}]";
        QTest::newRow("to a list with blanks")
            << "[ \n\t]" << QByteArray(R"([1])") << QList<int>{} << QByteArrayList{} << "[ \n\t1]";
        // The comma goes right before the closing bracket, after the blanks: "[1\n ]" plus [2]
        // gives "[1\n ,2]". An empty list gets no comma.
        QTest::newRow("after a blank list end")
            << "[1\n ]" << QByteArray(R"([2])") << QList<int>{} << QByteArrayList{} << "[1\n ,2]";
        // Hand edits and other tools leave blanks anywhere: the ends are found
        // by reading the text, however many blanks and escapes stand there.
        const QString newlines(32, QLatin1Char('\n'));
        const QString spaces(70, QLatin1Char(' '));
        QTest::newRow("to an empty list of blank lines")
            << QString("[" + newlines + " ]") << QByteArray("[1]") << QList<int>{} << QByteArrayList{}
            << QString("[" + newlines + " 1]");
        QTest::newRow("to a list of blank lines") << QString("[1" + newlines + "]") << QByteArray("[2]") << QList<int>{}
                                                  << QByteArrayList{} << QString("[1" + newlines + ",2]");
        QTest::newRow("long blanks before the end") << QString("[1" + spaces + "]") << QByteArray("[2]") << QList<int>{}
                                                    << QByteArrayList{} << QString("[1" + spaces + ",2]");
        QTest::newRow("blanks after the end") << "[1] \n"
                                              << QByteArray("[2]") << QList<int>{} << QByteArrayList{} << "[1,2] \n";
        QTest::newRow("an empty list with blanks after it")
            << "[]\t\r\n " << QByteArray("[2]") << QList<int>{} << QByteArrayList{} << "[2]\t\r\n ";
        // The closing quote follows an escaped backslash, so the reader must not take it for an
        // escaped quote and miss the end of the text.
        QTest::newRow("after a text ending in a backslash")
            << R"(["a\\"])" << QByteArray("[2]") << QList<int>{} << QByteArrayList{} << R"(["a\\",2])";
        QTest::newRow("after a text ending in backslash n")
            << R"(["\\n"] )" << QByteArray("[2]") << QList<int>{} << QByteArrayList{} << R"(["\\n",2] )";
        // Appending an empty list is accepted and changes nothing.
        QTest::newRow("nothing appended") << "[1]" << QByteArray("[]") << QList<int>{} << QByteArrayList{} << "[1]";
        // Offsets count UTF-8 bytes: the first range covers the 13 bytes from offset 1, and the
        // second covers 10 bytes from offset 15 because é takes two bytes there but only one
        // QChar.
        QTest::newRow("ranges replaced") << "[{\"a\":\"\\\"q\\\"\"},{\"b\":\"é\"},{\"c\":3}]" << QByteArray()
                                         << QList<int>{1, 13, 15, 10} << QByteArrayList{"{\"a\":\"\\\\\"}", "{}"}
                                         << "[{\"a\":\"\\\\\"},{},{\"c\":3}]";
        // The second element runs from byte 9 for 7 bytes and is replaced; the new element is then
        // appended after it.
        QTest::newRow("replaced and appended")
            << R"([{"a":1},{"b":2}])" << QByteArray("[{\"c\":\"\\u0001\"}]") << QList<int>{9, 7}
            << QByteArrayList{"{\"b\":\"\\t\"}"} << QStringLiteral("[{\"a\":1},{\"b\":\"\\t\"},{\"c\":\"\\u0001\"}]");
    }
    void aTextIsEditedInPlace()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, appended);
        QFETCH(QList<int>, replaceAt);
        QFETCH(QByteArrayList, replaceWith);
        QFETCH(QString, after);
        const QString key = QStringLiteral("sales");
        // Keys on both sides of the edited text show the edit does not disturb its neighbours in
        // the file.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("first"), QStringLiteral("1")).ok());
        QVERIFY(SharedPreferencesHelper::setString(key, before).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last"), QStringLiteral("2")).ok());

        // Twice: once on the text as set, once on the text as read from the file.
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // Resetting to the original text before restart makes the second round edit the
                // text as loaded from the file.
                QVERIFY(SharedPreferencesHelper::setString(key, before).ok());
                restart();
            }
            StoreTextEdit edit;
            // The edit names the generation it was built against, so it applies only if the text
            // has not been rewritten since.
            edit.basedOn = SharedPreferencesHelper::textGeneration(key).value();
            edit.result = SharedPreferencesHelper::newGeneration();
            edit.appendedElements = appended;
            for (int i = 0; i < replaceWith.size(); ++i)
                edit.replaced.append({replaceAt[2 * i], replaceAt[2 * i + 1], replaceWith[i]});
            SharedPreferencesHelper::Change change{key, std::nullopt};
            change.edit = edit;
            QVERIFY(SharedPreferencesHelper::apply({change}).ok());
            QCOMPARE(SharedPreferencesHelper::getString(key).value(), after);
            // After a successful edit the text carries the generation the edit named as its
            // result.
            QCOMPARE(SharedPreferencesHelper::textGeneration(key).value(), edit.result);
            // The file reads back the same, and holds what setting the text whole writes.
            restart();
            QCOMPARE(SharedPreferencesHelper::getString(key).value(), after);
            const QByteArray file = readAll(storePath());
            QVERIFY(SharedPreferencesHelper::setString(key, after).ok());
            // Setting the edited text whole must give the very same file, so an edit writes the
            // same bytes as a full write.
            QCOMPARE(readAll(storePath()), file);
        }
    }

    // A day of sales appended to a long list: the text as read is never
    // copied again, whatever the number of appends, and the appended pieces
    // stay few; the file is what a whole write of the text gives.
    void appendsNeverJoinTheWholeTextAndKeepFewPieces()
    {
        QByteArray list("[");
        for (int i = 0; i < 20000; ++i)
            list.append(i ? ",{\"n\":" : "{\"n\":").append(QByteArray::number(i)).append('}');
        list.append(']');
        QByteArray file("{\"p.sales\":");
        // The 20000-element list goes into the file as an escaped JSON string under the one-letter
        // prefix "p.".
        appendJsonString(file, list);
        file.append('}');
        Result<StoreDocument> doc = StoreDocument::parse(file, "p.");
        QVERIFY(doc.ok());
        // The address of the first piece's data marks the buffer read from the file; it is
        // compared after every append.
        const char *asRead = doc->literal(QStringLiteral("sales"))->at(0).constData();
        for (int i = 0; i < 3000; ++i) {
            const QByteArray element = "{\"sold\":\"Tea \\\"Gold\\\"\",\"n\":" + QByteArray::number(i) + "}";
            StoreTextEdit edit;
            // Each edit is based on the generation the previous edit produced, so all 3000 edits
            // chain.
            edit.basedOn = doc->generation(QStringLiteral("sales"));
            edit.result = StoreDocument::newGeneration();
            edit.appendedElements = '[' + element + ']';
            QVERIFY(doc->edit(QStringLiteral("sales"), edit).ok());
            // The expected list is mirrored by inserting each element before the final bracket.
            list.insert(list.size() - 1, ',' + element);
            const QList<QByteArray> pieces = *doc->literal(QStringLiteral("sales"));
            // The same address means the text as read was never copied into a new buffer by the
            // appends.
            QCOMPARE(pieces.at(0).constData(), asRead);
            // After 3000 appends there are still at most 24 pieces, so appended parts are merged
            // as they grow.
            QVERIFY2(pieces.size() <= 24, qPrintable(QString::number(pieces.size())));
        }
        QCOMPARE(*doc->textBytes(QStringLiteral("sales")), list);
        StoreDocument whole("p.");
        whole.set(QStringLiteral("sales"), StoreValue(QString::fromUtf8(list)));
        // The pieced text must encode exactly as the same text set whole in a fresh document.
        QCOMPARE(doc->encodeJoined(), whole.encodeJoined());
    }

    void anEditThatDoesNotFitItsTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("staleGeneration");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<int>("replaceFrom");
        // "another generation" rewrites the same text so its generation changes; "a range past the
        // end" replaces one byte at offset 3 of the three-byte "[1]".
        QTest::newRow("another generation") << "[1]" << true << QByteArray("[2]") << -1;
        QTest::newRow("not a list") << R"({"a":1})" << false << QByteArray("[2]") << -1;
        QTest::newRow("only blanks") << " \n " << false << QByteArray("[2]") << -1;
        QTest::newRow("an empty text") << "" << false << QByteArray("[2]") << -1;
        QTest::newRow("elements not a list") << "[1]" << false << QByteArray("{}") << -1;
        QTest::newRow("a range past the end") << "[1]" << false << QByteArray() << 3;
    }
    void anEditThatDoesNotFitItsTextChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, staleGeneration);
        QFETCH(QByteArray, appended);
        QFETCH(int, replaceFrom);
        const QString key = QStringLiteral("sales");
        QVERIFY(SharedPreferencesHelper::setString(key, text).ok());
        StoreTextEdit edit;
        edit.basedOn = SharedPreferencesHelper::textGeneration(key).value();
        if (staleGeneration)
            QVERIFY(SharedPreferencesHelper::setString(key, text).ok()); // the same text, written again
        edit.result = SharedPreferencesHelper::newGeneration();
        edit.appendedElements = appended;
        if (replaceFrom >= 0)
            edit.replaced.append({replaceFrom, 1, "2"});
        const QByteArray before = readAll(storePath());
        const quint64 generation = SharedPreferencesHelper::textGeneration(key).value();
        SharedPreferencesHelper::Change change{key, std::nullopt};
        change.edit = edit;
        // The valid change to "other" comes first in the batch; the later bad edit must stop the
        // whole batch, so that change must not be kept.
        QVERIFY(!SharedPreferencesHelper::apply({{QStringLiteral("other"), StoreValue(qint64(1))}, change}).ok());
        QCOMPARE(readAll(storePath()), before);
        QCOMPARE(SharedPreferencesHelper::getString(key).value(), text);
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("other")).value(), std::nullopt);
        // A refused edit leaves the generation as it was, so a retry based on it can still
        // succeed.
        QCOMPARE(SharedPreferencesHelper::textGeneration(key).value(), generation);
    }

    void textsReadFromTheFileStayWhateverReplacesTheOthers()
    {
        // Texts of a file the store wrote share the bytes read from it. A text
        // handed out (to another thread) stays as it was, and the texts left
        // stay right in memory and in the file, as the others are edited,
        // replaced and removed one by one.
        QStringList keys = {QStringLiteral("sales"), QStringLiteral("products"), QStringLiteral("customers"),
                            QStringLiteral("note")};
        QMap<QString, QString> texts;
        for (const QString &key : keys) {
            QString list = QStringLiteral("[");
            // Three of the texts are long and "note" is short, so texts of both sizes share the
            // bytes read from the file.
            for (int i = 0; i < (key == QLatin1String("note") ? 3 : 4000); ++i)
                list += QStringLiteral("%1{\"%2\":\"\u0634\u0627\u064a \\\"%3\\\"\"}").arg(i ? "," : "", key).arg(i);
            texts[key] = list + QLatin1Char(']');
            QVERIFY(SharedPreferencesHelper::setString(key, texts[key]).ok());
        }
        restart();
        const auto joined = [](const QList<QByteArray> &pieces) {
            QByteArray all;
            for (const QByteArray &piece : pieces)
                all += piece;
            return all;
        };
        QMap<QString, QList<QByteArray>> handedOut;
        QMap<QString, QByteArray> literals;
        for (const QString &key : keys) {
            // The pieces handed out are kept and rejoined later to show that later edits,
            // replacements and removals do not alter them.
            handedOut[key] = SharedPreferencesHelper::getLiteral(key).value().value();
            literals[key] = joined(handedOut[key]);
        }
        const auto check = [&] {
            // Parsing the file as written checks the file side, while the getUtf8 calls check
            // memory.
            const Result<StoreDocument> written =
                StoreDocument::parse(readAll(storePath()), QByteArrayLiteral("tindrel."));
            QVERIFY(written.ok());
            for (const QString &key : keys) {
                QCOMPARE(QString::fromUtf8(SharedPreferencesHelper::getUtf8(key).value().value()), texts[key]);
                QCOMPARE(written->value(key), std::optional<StoreValue>(texts[key]));
            }
            for (auto it = handedOut.cbegin(); it != handedOut.cend(); ++it)
                QCOMPARE(joined(it.value()), literals[it.key()]);
        };

        const QString sales = QStringLiteral("sales");
        StoreTextEdit append;
        append.basedOn = SharedPreferencesHelper::textGeneration(sales).value();
        append.result = SharedPreferencesHelper::newGeneration();
        append.appendedElements = R"([{"sales":"new"}])";
        // A Change with no value but an edit changes the text in place instead of replacing it.
        QVERIFY(SharedPreferencesHelper::apply({{sales, std::nullopt, append}}).ok());
        // The expected text mirrors the append by dropping the closing bracket and adding the new
        // element with its comma.
        texts[sales].chop(1);
        texts[sales] += QStringLiteral(",{\"sales\":\"new\"}]");
        check();
        // The other texts are replaced one at a time, with a check after each, so every mix of
        // replaced and original texts is covered.
        for (const QString &key : {QStringLiteral("note"), QStringLiteral("products"), QStringLiteral("customers")}) {
            texts[key] = QStringLiteral("[\"%1\"]").arg(key);
            QVERIFY(SharedPreferencesHelper::setString(key, texts[key]).ok());
            check();
        }
        // Removing the edited text last checks that the remaining texts do not depend on it.
        QVERIFY(SharedPreferencesHelper::remove(sales).ok());
        keys.removeOne(sales);
        check();
        QVERIFY(!SharedPreferencesHelper::getString(sales).value().has_value());
    }

    void aTextKeepsItsGenerationUntilItIsWrittenOrReloaded()
    {
        const QString key = QStringLiteral("sales");
        // A key that holds no text reports generation 0.
        QCOMPARE(SharedPreferencesHelper::textGeneration(key).value(), quint64(0));
        QVERIFY(SharedPreferencesHelper::setString(key, QStringLiteral("[]")).ok());
        const quint64 first = SharedPreferencesHelper::textGeneration(key).value();
        QVERIFY(first != 0);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("other"), QStringLiteral("x")).ok());
        // Writing another key does not change this text's generation.
        QCOMPARE(SharedPreferencesHelper::textGeneration(key).value(), first);
        QVERIFY(SharedPreferencesHelper::setString(key, QStringLiteral("[]")).ok());
        const quint64 second = SharedPreferencesHelper::textGeneration(key).value();
        QVERIFY(second != first);
        restart(); // a restore replaced the file
        const quint64 third = SharedPreferencesHelper::textGeneration(key).value();
        // A reload gives the text a generation unlike both earlier ones, so edits built before the
        // reload cannot apply.
        QVERIFY(third != first && third != second);
        QVERIFY(SharedPreferencesHelper::setInt(key, 3).ok());
        // Once the key holds an int it has no text generation, and reading it as UTF-8 text fails.
        QCOMPARE(SharedPreferencesHelper::textGeneration(key).value(), quint64(0));
        QVERIFY(!SharedPreferencesHelper::getUtf8(key).ok());
    }

    void aFolderThatCannotBeWrittenFailsTheWrite()
    {
        // The superuser can write into a folder without write permission, so the failure this test
        // needs would not occur.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("kept")).ok());
        const QByteArray before = readAll(storePath());
        // The folder loses write permission but the file keeps its own, so the expected failure
        // shows the write has to create a new entry in the folder.
        QVERIFY(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const Status st = SharedPreferencesHelper::setString(QStringLiteral("a"), QStringLiteral("lost"));
        // Permissions are restored before checking so the temporary folder can still be removed if
        // a check fails.
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!st.ok());
        QCOMPARE(readAll(storePath()), before);
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("a")).value(), QStringLiteral("kept"));
    }

    void killedWriterLeavesOldOrNewFile()
    {
        QDir().mkpath(m_folder);
        qint64 lastRound = 0;
        int kills = 0;
        for (int i = 0; i < 200; ++i) {
            // Each round starts a crash-writer child on the test's folder and kills it once. Only
            // rounds whose result reports a crash are counted.
            if (KillRounds::killOnce({QStringLiteral("--crash-writer"), m_folder}, m_folder, 30, false, 30000).crashed)
                ++kills;

            const QByteArray bytes = readAll(storePath());
            // readAll also returns empty for a missing file, so this catches a store that was
            // removed as well as one that was emptied.
            QVERIFY2(!bytes.isEmpty(), "the store file was emptied by a kill");
            Json root;
            try {
                root = Json::parse(bytes.constBegin(), bytes.constEnd());
            } catch (const std::exception &e) {
                QFAIL(
                    qPrintable(QStringLiteral("store torn after kill %1: %2").arg(i).arg(QString::fromUtf8(e.what()))));
            }
            QVERIFY(root.is_object());
            // A kill before the first sales write finished leaves no list; the round is skipped,
            // not failed.
            if (!root.contains("tindrel.sales"))
                continue;
            // The sales member is itself JSON text, so it is parsed a second time to get the list.
            const Json list = Json::parse(root["tindrel.sales"].get<std::string>());
            QVERIFY(list.is_array() && !list.empty());
            const qint64 round = list[0].get<qint64>();
            for (const auto &v : list)
                QCOMPARE(v.get<qint64>(), round);
            // The child's length rule is recomputed: for example, round 5 must hold 2005 elements,
            // so a file mixing two rounds fails here.
            QCOMPARE(qint64(list.size()), qint64(2000 + round % 3000));
            // The store never goes back to an older state.
            QVERIFY(round >= lastRound);
            lastRound = round;
        }
        // At least 190 of the 200 rounds must have been real kills, so the checks above ran mostly
        // on interrupted writes.
        QVERIFY(kills >= 190);
        QVERIFY(lastRound > 0);

        // The next start removes what the kills left half written.
        AppPaths::setDocumentsFolderOverride(m_dir->path() + QStringLiteral("/Documents"));
        RunningCopyLock lock;
        // Taking the running-copy lock is the step of a start that removes the half-written files,
        // so afterwards only the store file may remain.
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        lock.release();
        AppPaths::setDocumentsFolderOverride(QString());
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tindrel_store.json")});
    }
};

int main(int argc, char **argv)
{
    // The crash-writer check comes before QCoreApplication is created, so the child runs without
    // an application object and never runs the tests.
    if (argc == 3 && qstrcmp(argv[1], "--crash-writer") == 0)
        return runCrashWriter(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestSharedPrefs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shared_prefs.moc"
