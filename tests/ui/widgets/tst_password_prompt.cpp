/*
 * Tests the admin password checks in Access and the PasswordPrompt dialog. The check cases set the
 * session's role and stored password in appData, hashing any stored value given as "hash:…", then
 * compare what acceptsCurrentAdminPassword and acceptsAnyActiveAdminPassword return. The dialog
 * cases open a prompt with PasswordPrompt::ask, which takes an owner, an action and a check, and
 * returns a prompt that is already shown. They drive it with keys and clicks: a refused entry
 * shows a message and keeps the prompt open, an accepted one runs the action once, and Cancel,
 * Escape and a click outside close it without running it. init() resets appData before every test,
 * so session values from one row never reach the next.
 */
#include "core/global/global_values.h"
#include "core/users/access.h"
#include "core/utilities/password_helper.h"
#include "ui/theme/kit_styles.h"
#include "ui/theme/palette.h"
#include "ui/widgets/password_prompt.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtMath>

namespace {

// Fills only the four fields the admin checks read. The rest keep their defaults.
UserListModel user(const QString &name, const QString &role, const QString &status, const QString &password)
{
    UserListModel u;
    u.username = name;
    u.role = role;
    u.status = status;
    u.password = password;
    return u;
}

} // namespace

class TestPasswordPrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    void init() { appData().resetToDefaults(); }

    void currentUserCheck_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Nobody logged in: the application runs as Admin with an empty password.
        QTest::newRow("no users, empty entry") << "Admin"
                                               << ""
                                               << "" << true;
        QTest::newRow("no users, any text") << "Admin"
                                            << ""
                                            << "x" << false;
        QTest::newRow("admin, right") << "Admin"
                                      << "hash:pw"
                                      << "pw" << true;
        // The role "ADMIN" is accepted, so the role is compared without regard to case.
        QTest::newRow("ADMIN in capitals") << "ADMIN"
                                           << "hash:pw"
                                           << "pw" << true;
        // "pW" differs from "pw" only in case and is refused, so the password comparison keeps
        // case.
        QTest::newRow("admin, wrong") << "admin"
                                      << "hash:pw"
                                      << "pW" << false;
        // The right password alone is not enough: the role must be Admin.
        QTest::newRow("user role, right password") << "User"
                                                   << "hash:pw"
                                                   << "pw" << false;
        // A stored value that is not a hash is accepted when it equals the typed text.
        QTest::newRow("plain stored password") << "Admin"
                                               << "pw"
                                               << "pw" << true;
    }
    void currentUserCheck()
    {
        QFETCH(QString, role);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // mid(5) drops the five characters of "hash:", so "hash:pw" is stored as the hash of "pw".
        if (stored.startsWith(QLatin1String("hash:")))
            stored = PasswordHelper::hashPassword(stored.mid(5)).value();
        appData().session.currentUserRole = role;
        appData().session.currentUserPassword = stored;
        QCOMPARE(Access::acceptsCurrentAdminPassword(typed), accepted);
    }

    void anyActiveAdminAtTheSplash()
    {
        const QString hash = PasswordHelper::hashPassword(QStringLiteral("boss")).value();
        const QList<UserListModel> users = {
            user(QStringLiteral("clerk"), QStringLiteral("User"), QStringLiteral("Active"), hash),
            user(QStringLiteral("old"), QStringLiteral("Admin"), QStringLiteral("Blocked"), QStringLiteral("gone")),
            user(QStringLiteral("boss"), QStringLiteral("admin"), QStringLiteral("ACTIVE"), hash),
        };
        QVERIFY(Access::acceptsAnyActiveAdminPassword(users, QStringLiteral("boss")));
        // "gone" equals the blocked admin's stored value but is refused.
        QVERIFY(!Access::acceptsAnyActiveAdminPassword(users, QStringLiteral("gone"))); // blocked admin
        QVERIFY(!Access::acceptsAnyActiveAdminPassword(users, QString()));
        // users.mid(0, 1) holds only the clerk, so the right password with no admin in the list is
        // refused.
        QVERIFY(!Access::acceptsAnyActiveAdminPassword(users.mid(0, 1), QStringLiteral("boss"))); // not an admin
        // With no users at all, an empty entry is accepted and any text is refused (next line).
        QVERIFY(Access::acceptsAnyActiveAdminPassword({}, QString()));
        QVERIFY(!Access::acceptsAnyActiveAdminPassword({}, QStringLiteral("x")));
    }

    void wrongEntryKeepsThePromptOpenThenTheRightOneRunsTheAction()
    {
        QWidget owner;
        int runs = 0;
        auto *prompt = PasswordPrompt::ask(
            &owner, [&] { ++runs; }, [](const QString &t) { return t == QLatin1String("ok"); });
        QVERIFY(prompt->isVisible());
        QVERIFY(prompt->errorLine()->text().isEmpty());

        // "no" fails the check, and Return submits it.
        QTest::keyClicks(prompt->field(), QStringLiteral("no"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        QVERIFY(prompt->isVisible());
        QCOMPARE(runs, 0);

        // The field is cleared, so "ok" is typed alone rather than after what was left.
        prompt->field()->clear();
        QTest::keyClicks(prompt->field(), QStringLiteral("ok"));
        // The done button is found by its object name, so renaming it breaks this test.
        QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(!prompt->isVisible());
    }

    void cancelAndEscapeDoNothing()
    {
        QWidget owner;
        int runs = 0;
        // The check accepts anything, so only the way the prompt is closed decides whether the
        // action runs.
        auto *a = PasswordPrompt::ask(
            &owner, [&] { ++runs; }, [](const QString &) { return true; });
        QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QVERIFY(!a->isVisible());
        auto *b = PasswordPrompt::ask(
            &owner, [&] { ++runs; }, [](const QString &) { return true; });
        QTest::keyClick(b->field(), Qt::Key_Escape);
        QVERIFY(!b->isVisible());
        QCOMPARE(runs, 0);
    }

    // Through the window system, as a mouse clicks: a press inside the prompt
    // keeps it, one beside it closes it as CANCEL does.
    void aClickOutsideClosesItAsCancelDoes()
    {
        QWidget owner;
        owner.resize(900, 600);
        // The owner is shown and exposed so that clicks go through real window handles.
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        int runs = 0;
        QPointer<PasswordPrompt> prompt = PasswordPrompt::ask(
            &owner, [&] { ++runs; }, [](const QString &) { return true; });
        QSignalSpy rejected(prompt.data(), &QDialog::rejected);
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QTest::keyClicks(prompt->field(), QStringLiteral("typed"));

        QWindow *promptWindow = prompt->windowHandle();
        QVERIFY(promptWindow);
        // (8, 8) is in the prompt window's own coordinates, so the press falls inside the prompt.
        QTest::mouseClick(promptWindow, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(prompt->isVisible());

        const QPoint beside = owner.mapToGlobal(QPoint(10, 10));
        // Guards that the point beside the prompt is really outside its frame. Otherwise the next
        // click would land on the prompt.
        QVERIFY(!prompt->frameGeometry().contains(beside));
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!prompt || !prompt->isVisible());
        // Exactly one rejection, and the action never ran.
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(runs, 0);
    }

    // A popup gets no frame from the window manager, and the page beneath may
    // be of its own colour: the prompt draws one frame round the whole panel,
    // its title, field, message and both buttons inside it.
    void thePromptIsOneFramedPanel()
    {
        QWidget owner;
        owner.resize(900, 600);
        // The owner uses the raised colour so the prompt's frame is checked against a page that
        // differs from the default.
        owner.setStyleSheet(QStringLiteral("background-color: %1;").arg(Theme::css(Theme::Colour::raised)));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPointer<PasswordPrompt> prompt = PasswordPrompt::ask(&owner, {}, [](const QString &) { return false; });
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        // A refused entry: the message line shows too.
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QVERIFY(!prompt->errorLine()->text().isEmpty());

        const QImage shown = prompt->grab().toImage();
        // The grab is in device pixels. Logical points are scaled by the ratio, so at a ratio of
        // 2, (3, 4) is read at (6, 8).
        const qreal ratio = shown.devicePixelRatio();
        const int frame = Theme::Kit::popupFrameWidth;
        const QRect outer = prompt->rect();
        auto frameColourAt = [&](int x, int y) {
            return shown.pixelColor(qFloor(x * ratio), qFloor(y * ratio)) == Theme::Colour::primary;
        };
        // Each inset from 0 to popupFrameWidth - 1 is one ring of pixels. Every pixel along its
        // top, bottom, left and right edges must be the primary colour.
        for (int inset = 0; inset < frame; ++inset) {
            const QRect ring = outer.adjusted(inset, inset, -inset, -inset);
            for (int x = ring.left(); x <= ring.right(); ++x) {
                QVERIFY2(frameColourAt(x, ring.top()) && frameColourAt(x, ring.bottom()),
                         qPrintable(QString::number(x)));
            }
            for (int y = ring.top(); y <= ring.bottom(); ++y) {
                QVERIFY2(frameColourAt(ring.left(), y) && frameColourAt(ring.right(), y),
                         qPrintable(QString::number(y)));
            }
        }

        const QRect panel = outer.adjusted(frame, frame, -frame, -frame);
        // The first pixel inside the frame, at mid-height on the left, must not be the frame
        // colour, so the frame is no wider than popupFrameWidth.
        QVERIFY(!frameColourAt(panel.left(), panel.center().y()));
        for (const char *name : {"passwordTitle", "passwordField", "passwordError", "cancelButton", "doneButton"}) {
            auto *part = prompt->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(part && part->isVisible(), name);
            // Each part's rectangle, mapped into the prompt's coordinates, must lie inside the
            // panel within the frame.
            const QRect at(part->mapTo(prompt.data(), QPoint(0, 0)), part->size());
            QVERIFY2(panel.contains(at), name);
        }
        prompt->reject();
    }

    void passwordIsObscuredAndNeverPutBack()
    {
        QWidget owner;
        // The field must use password echo mode, so the typed text is not shown.
        auto *first = PasswordPrompt::ask(&owner, {}, [](const QString &) { return false; });
        QCOMPARE(first->field()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(first->field(), QStringLiteral("secret"));
        first->reject();
        // The second prompt opens after the first was rejected with "secret" typed. It must start
        // with an empty field and no message.
        auto *second = PasswordPrompt::ask(&owner, {}, [](const QString &) { return false; });
        QVERIFY(second->field()->text().isEmpty());
        QVERIFY(second->errorLine()->text().isEmpty());
        second->reject();
    }
};

QTEST_MAIN(TestPasswordPrompt)
#include "tst_password_prompt.moc"
