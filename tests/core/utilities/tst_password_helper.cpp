/*
 * Tests hashing and checking of passwords through PasswordHelper, which makes argon2id strings
 * from libsodium. initTestCase sets the library's lowest cost so that each hash is quick, and
 * cleanupTestCase puts the default limits back. Tests that change the limits set them back to the
 * minimum right after hashing, before any check can end the test early. verifyPassword is checked
 * two ways: against strings that isHashed accepts, and against stored text that it does not
 * accept, which must then match the typed text exactly.
 */
#include "core/utilities/password_helper.h"

#include <QTest>

#include <sodium.h>

class PasswordHelperTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void hashVerifiesOnlyTheSamePassword_data();
    void hashVerifiesOnlyTheSamePassword();
    void twoHashesOfOnePasswordDiffer();
    void hashUsesTheConfiguredCost();
    void failedHashGivesNoText();
    void isHashed_data();
    void isHashed();
    void plainStoredPasswordNeedsAnExactMatch_data();
    void plainStoredPasswordNeedsAnExactMatch();
};

void PasswordHelperTest::initTestCase()
{
    // These are the lowest operation and memory limits libsodium accepts, so each hash in these
    // tests stays cheap.
    PasswordHelper::setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
}

void PasswordHelperTest::cleanupTestCase()
{
    PasswordHelper::resetCostLimits();
}

// Each password is paired with a near miss: different case, one extra trailing space, a shorter
// prefix, a non-ASCII prefix, a space against a null password, and a password shaped like a hash.
void PasswordHelperTest::hashVerifiesOnlyTheSamePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("ascii") << QStringLiteral("secret") << QStringLiteral("Secret");
    QTest::newRow("trailing space matters") << QStringLiteral("pass word") << QStringLiteral("pass word ");
    QTest::newRow("prefix is not enough") << QStringLiteral("secret123") << QStringLiteral("secret12");
    QTest::newRow("arabic") << QStringLiteral("كلمة السر") << QStringLiteral("كلمة");
    QTest::newRow("empty password") << QString() << QStringLiteral(" ");
    // A password that looks like an argon2id string must still be hashed and checked as typed,
    // never taken as a hash itself.
    QTest::newRow("looks like a hash") << QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$abc$def")
                                       << QStringLiteral("$argon2id$");
}

void PasswordHelperTest::hashVerifiesOnlyTheSamePassword()
{
    QFETCH(QString, password);
    QFETCH(QString, wrong);
    const Result<QString> hash = PasswordHelper::hashPassword(password);
    QVERIFY2(hash.ok(), qPrintable(hash.error()));
    QVERIFY(hash->startsWith(QLatin1String("$argon2id$")));
    QVERIFY(PasswordHelper::isHashed(*hash));
    QVERIFY(PasswordHelper::verifyPassword(password, *hash));
    QVERIFY(!PasswordHelper::verifyPassword(wrong, *hash));
    // The stored hash typed back in is not the password.
    QVERIFY(!PasswordHelper::verifyPassword(*hash, *hash));
}

// Each hash gets a random salt, so two hashes of one password differ, yet both verify.
void PasswordHelperTest::twoHashesOfOnePasswordDiffer()
{
    const Result<QString> first = PasswordHelper::hashPassword(QStringLiteral("secret"));
    const Result<QString> second = PasswordHelper::hashPassword(QStringLiteral("secret"));
    QVERIFY(first.ok() && second.ok());
    QVERIFY(*first != *second);
    QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("secret"), *first));
    QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("secret"), *second));
}

void PasswordHelperTest::hashUsesTheConfiguredCost()
{
    // A hash made under other limits still verifies: the parameters travel with it.
    PasswordHelper::setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN + 1, 2 * crypto_pwhash_argon2id_MEMLIMIT_MIN);
    const Result<QString> hash = PasswordHelper::hashPassword(QStringLiteral("secret"));
    // Limits are restored before the checks: a failing QVERIFY returns at once and would otherwise
    // leave the higher cost in place for later tests.
    PasswordHelper::setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
    QVERIFY(hash.ok());
    // The memory limit is in bytes and m is in KiB: 2 × 8192 bytes is 16 KiB, giving m=16. The
    // operation limit 1 + 1 gives t=2.
    QVERIFY2(hash->contains(QLatin1String("$m=16,t=2,")), qPrintable(*hash));
    QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("secret"), *hash));
}

void PasswordHelperTest::failedHashGivesNoText()
{
    // A memory limit below the minimum makes the library refuse, as it does
    // when the memory cannot be had: a failure, never the plain password.
    PasswordHelper::setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN, 1);
    const Result<QString> hash = PasswordHelper::hashPassword(QStringLiteral("secret"));
    // Restored before the checks for the same reason as above.
    PasswordHelper::setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
    QVERIFY(!hash.ok());
    // The error text must not echo the password.
    QVERIFY(!hash.error().contains(QLatin1String("secret")));
}

void PasswordHelperTest::isHashed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hashed");

    // The rows are built from a real hash. A QVERIFY failure here ends the data function before
    // any row is added.
    const Result<QString> real = PasswordHelper::hashPassword(QStringLiteral("secret"));
    QVERIFY(real.ok());
    QTest::newRow("made by hashPassword") << *real << true;
    QTest::newRow("plain") << QStringLiteral("secret") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("prefix alone") << QStringLiteral("$argon2id") << false;
    QTest::newRow("prefix with dollar") << QStringLiteral("$argon2id$") << false;
    // left(lastIndexOf('$') + 1) keeps everything up to and including the last '$', so the salt
    // and parameters stay but the hash part is dropped.
    QTest::newRow("no hash part") << QString(*real).left(real->lastIndexOf(QLatin1Char('$')) + 1) << false;
    // Changing only the algorithm name, or adding a space at either end, must be enough for
    // rejection, so isHashed looks at more than the prefix.
    QTest::newRow("other algorithm") << QString(*real).replace(QLatin1String("$argon2id$"), QLatin1String("$argon2i$"))
                                     << false;
    QTest::newRow("trailing space") << QString(*real + QLatin1Char(' ')) << false;
    QTest::newRow("leading space") << QString(QLatin1Char(' ') + *real) << false;
}

void PasswordHelperTest::isHashed()
{
    QFETCH(QString, stored);
    QFETCH(bool, hashed);
    QCOMPARE(PasswordHelper::isHashed(stored), hashed);
}

// When the stored text is not a hash, it is compared with the typed text exactly: case, spaces and
// length all count.
void PasswordHelperTest::plainStoredPasswordNeedsAnExactMatch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same") << QStringLiteral("secret") << QStringLiteral("secret") << true;
    QTest::newRow("other case") << QStringLiteral("Secret") << QStringLiteral("secret") << false;
    QTest::newRow("extra space") << QStringLiteral("secret ") << QStringLiteral("secret") << false;
    QTest::newRow("prefix") << QStringLiteral("secre") << QStringLiteral("secret") << false;
    QTest::newRow("empty against empty") << QString() << QString() << true;
    // A QString that is empty and a null QString compare equal, so an empty entry matches an empty
    // stored password.
    QTest::newRow("empty text against null text") << QStringLiteral("") << QString() << true;
    QTest::newRow("something against empty") << QStringLiteral("x") << QString() << false;
    QTest::newRow("empty against password") << QString() << QStringLiteral("secret") << false;
    // "$argon2id$" fails isHashed, so it is compared as plain text and matches itself.
    QTest::newRow("broken hash compared as text")
        << QStringLiteral("$argon2id$") << QStringLiteral("$argon2id$") << true;
}

void PasswordHelperTest::plainStoredPasswordNeedsAnExactMatch()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    QCOMPARE(PasswordHelper::verifyPassword(typed, stored), accepted);
}

QTEST_GUILESS_MAIN(PasswordHelperTest)
#include "tst_password_helper.moc"
