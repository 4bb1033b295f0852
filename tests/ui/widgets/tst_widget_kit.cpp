/*
 * Qt Test suite for the widget kit: pattern-filtered line edits, toasts, confirmation dialogs, the
 * screen navigator with its slide animations, and cached icons. Data-driven checks pair a _data
 * slot, which fills named columns and rows, with a slot of the same name that reads them through
 * QFETCH. Each test builds its own widgets on the stack. cleanup runs after every test function
 * and resets the global state that tests change: the current toast, the home route, the loaded
 * language and the layout direction. Navigator tests build a MainWindow before any MyNavigator
 * call and check the result in its screenArea.
 */
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/enter_exit_route.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/global_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStackedWidget>
#include <QTest>

namespace {

// The forms' own patterns.
const QString &amountPattern = AppData::amountPattern;
// Bound by reference, so each row tests the very pattern string AppData holds rather than a copy
// made here.
const QString &amountPattern4 = AppData::amountPattern4;
const QString &shortAmountPattern = AppData::shortAmountPattern;
const QString &quantityPattern = AppData::quantityPattern;
const QString &usernameCharPattern = AppData::usernameCharPattern;
const QString &twoDigitPattern = AppData::twoDigitPattern;

using Mode = PatternLineEdit::Mode;

// The text and the objectName are both set to the name, so a test can tell screens apart by
// objectName. The label has no parent, so the navigator call it is handed to decides its lifetime.
QWidget *namedScreen(const QString &name)
{
    auto *screen = new QLabel(name);
    screen->setObjectName(name);
    return screen;
}

// The slide running on a screen (a finished one may linger until deleted).
QPropertyAnimation *slideOf(QWidget *screen)
{
    // Only animations parented directly on the screen are searched, so a slide on the screen is
    // not confused with animations inside its children.
    const auto slides = screen->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *slide : slides) {
        if (slide->state() == QAbstractAnimation::Running)
            return slide;
    }
    // Null when nothing is running, which the tests check with QVERIFY before reading the slide's
    // values.
    return nullptr;
}

} // namespace

// QTest runs the private slots in declaration order; cleanup is a name QTest recognises and calls
// after each test function, once for every data row.
class TestWidgetKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void patternFiltersTyping_data();
    void patternFiltersTyping();
    void patternFiltersInsertedText_data();
    void patternFiltersInsertedText();
    void wholeTextFieldCanBeEmptied();
    void usernameFilterKeepsTheCursorAfterTheKeptText();

    void toastReplacesTheOneShown();
    void toastDisappearsAfterItsDuration_data();
    void toastDisappearsAfterItsDuration();
    void aClickOnAToastNeverReachesWhatLiesBeneath_data();
    void aClickOnAToastNeverReachesWhatLiesBeneath();
    void toastPlace_data();
    void toastPlace();

    void confirmationLabelsAndCloseRequests_data();
    void confirmationLabelsAndCloseRequests();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void aScannerNeverConfirmsAQuestion_data();
    void aScannerNeverConfirmsAQuestion();
    void aChoiceAnswersNoKeyButIsCancelled_data();
    void aChoiceAnswersNoKeyButIsCancelled();

    void pushSlidesInFromTheRightEdge_data();
    void pushSlidesInFromTheRightEdge();
    void popSlidesOutThenDeletes();
    void replaceDeletesOnlyTheTopScreen();
    void replaceAllLeavesOneScreen();
    void goToHomeScreenNeedsTheHomeRoute();
    void navigationDuringASlideSettlesItFirst();

    void globalIconIs28High();
    void anIconIsPaintedOnceForEachLook();
};

void TestWidgetKit::cleanup()
{
    // Without this, a toast left by one test would still be Toast::current() in the next.
    Toast::dismiss();
    // goToHomeScreenNeedsTheHomeRoute registers a home route, and its first check expects none to
    // exist, so the route is removed after every test.
    MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
    // confirmationLabelsAndCloseRequests loads Arabic; later tests expect English labels.
    AppLocalizations::load(QStringLiteral("en"));
    // The push and icon tests switch to right-to-left, which would change how later slides and
    // arrows are laid out or painted.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestWidgetKit::patternFiltersTyping_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // In WholeText mode the text that a keystroke would produce must match the pattern as a whole,
    // or that keystroke is dropped while later ones are still tried.
    const Mode whole = Mode::WholeText;
    // Trace: "12.34" matches, and adding "5" would give three decimals, so only the last key is
    // refused.
    QTest::newRow("amount: third decimal refused") << amountPattern << whole << "12.345"
                                                   << "12.34";
    QTest::newRow("amount: tenth whole digit refused") << amountPattern << whole << "1234567890"
                                                       << "123456789";
    // After "0" the pattern allows only a point, so "05" is refused and the field keeps "0".
    QTest::newRow("amount: digit after leading zero refused") << amountPattern << whole << "05"
                                                              << "0";
    QTest::newRow("amount: zero point five") << amountPattern << whole << "0.5"
                                             << "0.5";
    QTest::newRow("amount: letters refused") << amountPattern << whole << "1a2"
                                             << "12";
    // A lone "." does not match, so it is dropped, and "5" then starts the text.
    QTest::newRow("amount: leading point refused") << amountPattern << whole << ".5"
                                                   << "5";
    // "1.2" then "." is refused, but the following "3" still fits after the first point, giving
    // "1.23".
    QTest::newRow("amount: second point refused") << amountPattern << whole << "1.2.3"
                                                  << "1.23";
    QTest::newRow("amount4: fifth decimal refused") << amountPattern4 << whole << "7.12345"
                                                    << "7.1234";
    // "12345" then "6" is refused; ".5" is still accepted afterwards, giving "12345.5".
    QTest::newRow("shortAmount: sixth whole digit refused") << shortAmountPattern << whole << "123456.5"
                                                            << "12345.5";
    QTest::newRow("quantity: 0.125") << quantityPattern << whole << "0.125"
                                     << "0.125";
    QTest::newRow("quantity: 12345.125") << quantityPattern << whole << "12345.125"
                                         << "12345.125";
    QTest::newRow("quantity: sixth whole digit refused") << quantityPattern << whole << "123456"
                                                         << "12345";
    QTest::newRow("quantity: fourth decimal refused") << quantityPattern << whole << "1.1234"
                                                      << "1.123";
    QTest::newRow("twoDigit: third digit refused") << twoDigitPattern << whole << "123"
                                                   << "12";
    // PerCharacter tests each character on its own: the blank and the dash fail, while the
    // letters, the digit and the underscore pass.
    QTest::newRow("username: dash and blanks dropped") << usernameCharPattern << Mode::PerCharacter << "jo hn-doe_1"
                                                       << "johndoe_1";
}

void TestWidgetKit::patternFiltersTyping()
{
    QFETCH(QString, pattern);
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    PatternLineEdit edit(pattern, mode);
    // keyClicks sends one key event per character, so the filter runs once for each keystroke
    // rather than once for the whole string.
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void TestWidgetKit::patternFiltersInsertedText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    const Mode whole = Mode::WholeText;
    // An empty typed column means the field is empty when the insert happens.
    QTest::newRow("amount: pasted valid amount") << amountPattern << whole << ""
                                                 << "12.34"
                                                 << "12.34";
    // "12" plus ".345" would be "12.345", which fails the pattern; the whole insertion is refused
    // and not trimmed to ".34".
    QTest::newRow("amount: paste that breaks the pattern refused") << amountPattern << whole << "12"
                                                                   << ".345"
                                                                   << "12";
    // The comma makes "1,000" fail as a whole, so nothing of it is kept.
    QTest::newRow("amount: pasted text refused whole") << amountPattern << whole << ""
                                                       << "1,000"
                                                       << "";
    // In PerCharacter mode the allowed characters of the pasted text are kept, and the blank and
    // the dash are dropped.
    QTest::newRow("username: pasted text filtered") << usernameCharPattern << Mode::PerCharacter << "ab"
                                                    << "c d-e"
                                                    << "abcde";
    // Only the Latin letters survive, so the pattern is expected to reject accented and CJK
    // characters.
    QTest::newRow("username: non-Latin letters dropped") << usernameCharPattern << Mode::PerCharacter << "a"
                                                         << "é漢b"
                                                         << "ab";
}

void TestWidgetKit::patternFiltersInsertedText()
{
    QFETCH(QString, pattern);
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);

    PatternLineEdit edit(pattern, mode);
    QTest::keyClicks(&edit, typed);
    edit.insert(inserted); // what a paste does
    QCOMPARE(edit.text(), expected);
}

void TestWidgetKit::wholeTextFieldCanBeEmptied()
{
    // A pattern without the empty alternative still lets the user clear the field.
    PatternLineEdit edit(twoDigitPattern, Mode::WholeText);
    QTest::keyClicks(&edit, QStringLiteral("7"));
    QCOMPARE(edit.text(), QStringLiteral("7"));
    // Backspace leaves an empty field; the check below expects it to be allowed even though the
    // pattern needs at least one digit.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString());
}

void TestWidgetKit::usernameFilterKeepsTheCursorAfterTheKeptText()
{
    PatternLineEdit edit(usernameCharPattern, Mode::PerCharacter);
    QTest::keyClicks(&edit, QStringLiteral("abef"));
    // The cursor sits between "ab" and "ef", so the insertion lands in the middle.
    edit.setCursorPosition(2);
    edit.insert(QStringLiteral("c- d"));
    QCOMPARE(edit.text(), QStringLiteral("abcdef"));
    // Only "cd" of "c- d" is kept, so the cursor moves two places from 2 to 4, not by the four
    // characters pasted.
    QCOMPARE(edit.cursorPosition(), 4);
}

void TestWidgetKit::toastReplacesTheOneShown()
{
    QWidget window;
    window.resize(600, 400);
    // The toast is asked for on an inner child; the check below expects it to be laid over the
    // top-level window instead.
    auto *inner = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPointer<QLabel> first = Toast::success(inner, QStringLiteral("SAVED"));
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &window); // laid over the window, not the inner widget
    QPointer<QLabel> second = Toast::error(inner, QStringLiteral("INVALID BARCODE"));

    // Either outcome is accepted for the replaced toast: deleted already, or hidden and awaiting
    // deletion.
    QVERIFY(first.isNull() || first->isHidden());
    QCOMPARE(Toast::current(), second.data());
    auto *shown = window.findChild<QLabel *>(QStringLiteral("toast"));
    // QTRY waits until the replaced label, which may be deleted later from the event loop, is no
    // longer found among the window's children.
    QTRY_COMPARE(window.findChildren<QLabel *>(QStringLiteral("toast")).size(), 1);
    shown = window.findChild<QLabel *>(QStringLiteral("toast"));
    QCOMPARE(shown, second.data());
    QCOMPARE(shown->text(), QStringLiteral("INVALID BARCODE"));
    QVERIFY(shown->isVisible());
}

void TestWidgetKit::toastDisappearsAfterItsDuration_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<QColor>("colour");
    // Success toasts last 1000 ms and error toasts 2000 ms, each with its theme colour in the
    // style sheet.
    QTest::newRow("success") << false << 1000 << Theme::Colour::success;
    QTest::newRow("error") << true << 2000 << Theme::Colour::error;
}

void TestWidgetKit::toastDisappearsAfterItsDuration()
{
    QFETCH(bool, error);
    QFETCH(int, durationMs);
    QFETCH(QColor, colour);

    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QElapsedTimer clock;
    clock.start();
    QPointer<QLabel> toast =
        error ? Toast::error(&window, QStringLiteral("E")) : Toast::success(&window, QStringLiteral("S"));
    QVERIFY(toast);
    // Theme::css renders the expected colour in the same form the toast's style sheet uses, so a
    // plain substring check is enough.
    QVERIFY(toast->styleSheet().contains(Theme::css(colour)));
    QVERIFY(toast->styleSheet().contains(QStringLiteral("font-size: 18px")));

    // Halfway through (500 or 1000 ms) the toast must still be showing.
    QTest::qWait(durationMs / 2);
    QVERIFY(toast && toast->isVisible());
    // The timeout allows 2000 ms beyond the duration for the toast to be removed and deleted.
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), durationMs + 2000);
    // The timer started before the toast was created, so this proves it did not vanish early.
    QVERIFY(clock.elapsed() >= durationMs);
    QCOMPARE(Toast::current(), nullptr);
}

namespace {

// What a basket line's name does: a release of the left button is a tap.
struct MouseCount : QObject {
    // Both counters rise only for events reaching the label under the toast.
    int presses = 0;
    int releases = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        releases += event->type() == QEvent::MouseButtonRelease ? 1 : 0;
        // Returning false lets the event carry on to the label, so counting has no effect on its
        // normal behaviour.
        return false;
    }
};

} // namespace

void TestWidgetKit::aClickOnAToastNeverReachesWhatLiesBeneath_data()
{
    // True makes the toast disappear between the press and the release, so the release arrives
    // with nothing above the label.
    QTest::addColumn<bool>("goesMeanwhile");
    QTest::newRow("the toast stays") << false;
    QTest::newRow("the toast goes between the press and the release") << true;
}

void TestWidgetKit::aClickOnAToastNeverReachesWhatLiesBeneath()
{
    QFETCH(bool, goesMeanwhile);
    QWidget window;
    window.resize(600, 400);
    auto *beneath = new QLabel(QStringLiteral("MILK"), &window);
    // The label fills the window, so any click that gets past the toast lands on it.
    beneath->setGeometry(window.rect());
    MouseCount count;
    beneath->installEventFilter(&count);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // As the window system hands the button over: to the window, at a point.
    QPointer<QLabel> toast =
        Toast::show(&window, QStringLiteral("CAN'T FIND THIS ITEM"), Toast::Kind::Error, 60000, Toast::Place::Centre);
    // The toast's parent is the window, so its geometry is already in window coordinates as the
    // mouse functions expect.
    const QPoint at = toast->geometry().center();
    // Sending through the QWindow makes Qt find the target widget from the position, as it does
    // for real input, instead of delivering straight to a chosen widget.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    if (goesMeanwhile) {
        Toast::dismiss();
        QTRY_VERIFY(toast.isNull());
    }
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    // Neither the press nor the release reached the label, including the case where the toast was
    // gone before the release.
    QCOMPARE(count.presses, 0);
    QCOMPARE(count.releases, 0);

    // Once the toast has gone, a click there is the line's own again.
    Toast::dismiss();
    QTRY_VERIFY(toast.isNull());
    // With the toast gone, the same point now gives the label exactly one press and one release.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(count.presses, 1);
    QCOMPARE(count.releases, 1);
}

void TestWidgetKit::toastPlace_data()
{
    QTest::addColumn<Toast::Place>("place");
    QTest::newRow("centre") << Toast::Place::Centre;
    QTest::newRow("bottom") << Toast::Place::Bottom;
}

void TestWidgetKit::toastPlace()
{
    QFETCH(Toast::Place, place);

    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The error kind with its lingering duration is used here; only its geometry is checked.
    QLabel *toast = Toast::show(&window, QStringLiteral("CAN'T FIND THIS ITEM"), Toast::Kind::Error,
                                Toast::lingeringErrorDurationMs, place);
    QVERIFY(toast);
    // Centred across the window; in its middle, or with its lower edge 50 above the window's.
    auto inPlace = [&] {
        const QRect g = toast->geometry();
        // A tolerance of one pixel absorbs the rounding of integer halves when a width is odd.
        const bool across = qAbs(g.center().x() - window.width() / 2) <= 1;
        const bool upright = place == Toast::Place::Centre ? qAbs(g.center().y() - window.height() / 2) <= 1
                                                           : window.height() - (g.y() + g.height()) == 50;
        return across && upright;
    };
    QVERIFY(inPlace());
    QVERIFY(toast->width() < window.width());

    // It keeps its place when the window changes size.
    window.resize(800, 500);
    // QTRY gives the toast time to react to the resize event, which is delivered through the event
    // loop.
    QTRY_VERIFY(inPlace());
}

void TestWidgetKit::confirmationLabelsAndCloseRequests_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yesLabel");
    QTest::addColumn<QString>("noLabel");
    // Both labels are padded with two spaces on each side, and the comparison includes that
    // padding.
    QTest::newRow("English") << "en"
                             << "  YES  "
                             << "  NO  ";
    QTest::newRow("Arabic") << "ar"
                            << "  نعم  "
                            << "  لا  ";
}

void TestWidgetKit::confirmationLabelsAndCloseRequests()
{
    QFETCH(QString, language);
    QFETCH(QString, yesLabel);
    QFETCH(QString, noLabel);
    // The language is loaded before the dialog is built, and cleanup restores English afterwards.
    AppLocalizations::load(language);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(QStringLiteral("CLOSE"), QStringLiteral("Are you sure?"), &window);
    QSignalSpy yes(dialog, &ConfirmDialog::yes);
    QSignalSpy no(dialog, &ConfirmDialog::no);
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Either form of modality is accepted: the modal flag or a window modality other than
    // NonModal.
    QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);

    // The buttons are found by objectName, so those names must stay "yesButton" and "noButton".
    auto *yesButton = dialog->findChild<QPushButton *>(QStringLiteral("yesButton"));
    auto *noButton = dialog->findChild<QPushButton *>(QStringLiteral("noButton"));
    QVERIFY(yesButton && noButton);
    QCOMPARE(yesButton->text(), yesLabel);
    QCOMPARE(noButton->text(), noLabel);

    // The title bar offers the close button and neither minimise nor
    // maximise: a window manager told of no button at all shows them all.
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Some managers drop maximise only for a window that cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // Width at least 360, and height at least what the layout needs, so the fixed size never clips
    // the contents.
    QVERIFY(dialog->width() >= 360);
    QVERIFY(dialog->height() >= dialog->layout()->totalMinimumSize().height());

    // Closing from code (the application quitting) is not held up, and answers nothing.
    QVERIFY(dialog->close());
    // QTRY is needed because the dialog may be deleted later, from the event loop, rather than
    // inside close().
    QTRY_VERIFY(dialog.isNull());
    // Neither signal fires when the close comes from code.
    QCOMPARE(yes.count() + no.count(), 0);

    // The window's close button (a close request from the window system) presses NO.
    dialog = new ConfirmDialog(QStringLiteral("CLOSE"), QStringLiteral("Are you sure?"), &window);
    QSignalSpy yesAgain(dialog, &ConfirmDialog::yes);
    QSignalSpy noAgain(dialog, &ConfirmDialog::no);
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The event is marked spontaneous so the dialog treats it as coming from the window system,
    // not from close().
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    qApp->notify(dialog, &request); // sendEvent would clear the flag
    // The window-system close counts as one NO and no YES, and the dialog is then deleted.
    QCOMPARE(noAgain.count(), 1);
    QCOMPARE(yesAgain.count(), 0);
    QTRY_VERIFY(dialog.isNull());
}

void TestWidgetKit::confirmationAnswers_data()
{
    QTest::addColumn<bool>("pressYes");
    QTest::newRow("YES") << true;
    QTest::newRow("NO") << false;
}

void TestWidgetKit::confirmationAnswers()
{
    QFETCH(bool, pressYes);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int yesCalls = 0;
    int noCalls = 0;
    // QPointer turns null once the dialog is deleted; the YES callback reads it to check the
    // dialog is already hidden or gone.
    QPointer<ConfirmDialog> dialog = ConfirmDialog::ask(
        &window, QStringLiteral("REMOVE ITEM"), QStringLiteral("Remove?"),
        [&] {
            // The dialog is already out of the way when the answer runs.
            QVERIFY(!dialog || !dialog->isVisible());
            ++yesCalls;
        },
        [&] { ++noCalls; });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QTest::mouseClick(
        dialog->findChild<QPushButton *>(pressYes ? QStringLiteral("yesButton") : QStringLiteral("noButton")),
        Qt::LeftButton);
    // Exactly one callback runs, the one matching the button clicked.
    QCOMPARE(yesCalls, pressYes ? 1 : 0);
    QCOMPARE(noCalls, pressYes ? 0 : 1);
    QTRY_VERIFY(dialog.isNull());
}

// What a barcode scanner types (digits, then Return or the keypad's Enter)
// and Escape, into whatever has the focus once the question is open.
void TestWidgetKit::aScannerNeverConfirmsAQuestion_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Every row, Escape included, must end with exactly one NO and no YES.
    QTest::newRow("digits and Return") << "6281007" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // Keypad Enter arrives as Key_Enter with KeypadModifier, unlike the main Return key.
    QTest::newRow("digits and keypad Enter")
        << "6281007" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Return alone") << "" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("Escape") << "" << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
}

void TestWidgetKit::aScannerNeverConfirmsAQuestion()
{
    QFETCH(QString, digits);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // As the application does: Return presses the focused button.
    DesktopKeys::install(*qApp);

    QWidget window;
    window.show();
    // The parent must be active first so that the dialog, once opened, can take the activation and
    // focus.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    int yesCalls = 0;
    int noCalls = 0;
    QPointer<ConfirmDialog> dialog = ConfirmDialog::ask(
        &window, QStringLiteral("REMOVE ITEM"), QStringLiteral("Remove?"), [&] { ++yesCalls; }, [&] { ++noCalls; });
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    // Focus starts on NO, so a scanner's trailing Return presses NO.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->noButton());
    // QDialog presses its default button on Return or Enter, and an autoDefault button becomes the
    // default when focused, so neither flag may be set on either button.
    for (QPushButton *button : {dialog->yesButton(), dialog->noButton()}) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }

    // The digits go to the focused NO button and must not trigger any answer on their own.
    if (!digits.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), digits);
    QCOMPARE(yesCalls + noCalls, 0);
    // The key goes to whatever has focus, as a scanner's keystroke would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(yesCalls, 0);
    QCOMPARE(noCalls, 1);
    QTRY_VERIFY(dialog.isNull());

    // YES is still there for a hand on the keyboard: Tab, then Return.
    dialog = ConfirmDialog::ask(
        &window, QStringLiteral("REMOVE ITEM"), QStringLiteral("Remove?"), [&] { ++yesCalls; }, [&] { ++noCalls; });
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    QTRY_COMPARE(QApplication::focusWidget(), dialog->noButton());
    // Tab moves focus from NO to YES, which the next check confirms.
    QTest::keyClick(dialog->noButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->yesButton());
    QTest::keyClick(dialog->yesButton(), Qt::Key_Return);
    // The count of NO stays at 1 from the first dialog; Return on the focused YES gives the only
    // YES.
    QCOMPARE(yesCalls, 1);
    QCOMPARE(noCalls, 1);
}

void TestWidgetKit::aChoiceAnswersNoKeyButIsCancelled_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Escape") << false;
    QTest::newRow("the window's close button") << true;
}

void TestWidgetKit::aChoiceAnswersNoKeyButIsCancelled()
{
    QFETCH(bool, byCloseButton);

    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QPointer<ConfirmDialog> dialog = new ConfirmDialog(QStringLiteral("Restore"), QStringLiteral("Which?"), &window);
    // makeChoice is called before the spies are attached and before open.
    dialog->makeChoice();
    QSignalSpy yes(dialog, &ConfirmDialog::yes);
    QSignalSpy no(dialog, &ConfirmDialog::no);
    QSignalSpy cancelled(dialog, &ConfirmDialog::cancelled);
    dialog->open();
    // A dialog counts as active while its parent window is: wait for the dialog itself.
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Unlike a question, a choice puts focus on the dialog itself rather than on a button.
    QTRY_COMPARE(QApplication::focusWidget(), dialog.data());
    for (QPushButton *button : {dialog->yesButton(), dialog->noButton()}) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }

    // A scan chooses neither way.
    QWidget *focused = dialog.data();
    QTest::keyClicks(focused, QStringLiteral("6281007"));
    QTest::keyClick(focused, Qt::Key_Return);
    // Return, then keypad Enter, with the dialog focused; neither may answer or close it.
    QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(dialog->isVisible());
    // Nothing was emitted, including cancelled, so the dialog is still waiting for a real choice.
    QCOMPARE(yes.count() + no.count() + cancelled.count(), 0);

    // Tab reaches the buttons.
    QTest::keyClick(focused, Qt::Key_Tab);
    // Either button may receive focus after Tab; the test only needs one of them reached.
    QVERIFY(QApplication::focusWidget() == dialog->yesButton() || QApplication::focusWidget() == dialog->noButton());

    if (byCloseButton) {
        // The same spontaneous close request as in the question test, but a choice answers it with
        // cancelled rather than NO.
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(dialog, &request);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // Escape and the close button both cancel once, with neither yes nor no.
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(yes.count() + no.count(), 0);
    QTRY_VERIFY(dialog.isNull());
}

void TestWidgetKit::pushSlidesInFromTheRightEdge_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestWidgetKit::pushSlidesInFromTheRightEdge()
{
    QFETCH(Qt::LayoutDirection, direction);
    // cleanup puts the direction back to left-to-right after each row.
    QApplication::setLayoutDirection(direction);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStackedWidget *area = window.screenArea();

    QPointer<QWidget> first = namedScreen(QStringLiteral("first"));
    // replaceAll sets up the bottom screen that the form is then pushed over.
    QVERIFY(MyNavigator::replaceAll(first));
    QPointer<QWidget> form = namedScreen(QStringLiteral("form"));
    QVERIFY(MyNavigator::push(form));

    QCOMPARE(MyNavigator::current(), form.data());
    QCOMPARE(MyNavigator::depth(), 2);
    // The slide starts as soon as push returns, so the form is checked while it is still in
    // motion.
    QVERIFY(MyNavigator::isAnimating());
    QPropertyAnimation *slide = slideOf(form);
    QVERIFY(slide);
    QCOMPARE(slide->propertyName(), QByteArray("pos"));
    QCOMPARE(slide->duration(), 300);
    QCOMPARE(slide->easingCurve().type(), QEasingCurve::Linear);
    // Both rows expect the form to start at the area's right edge, whatever the layout direction.
    QCOMPARE(slide->startValue().toPoint(), QPoint(area->width(), 0));
    QCOMPARE(slide->endValue().toPoint(), QPoint(0, 0));
    // A positive x shows the form is still partly outside the area when first checked.
    QVERIFY(form->x() > 0);
    QVERIFY(first->isVisible()); // still in sight under the sliding form

    // After the slide the form sits at the origin and fills the area's contents rectangle, and the
    // screen below is hidden.
    QTRY_VERIFY(!MyNavigator::isAnimating());
    QCOMPARE(form->pos(), QPoint(0, 0));
    QCOMPARE(form->size(), area->contentsRect().size());
    QVERIFY(!first->isVisible());
    QVERIFY(first); // pushed over, not deleted
}

void TestWidgetKit::popSlidesOutThenDeletes()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStackedWidget *area = window.screenArea();

    QPointer<QWidget> first = namedScreen(QStringLiteral("first"));
    MyNavigator::replaceAll(first);
    QVERIFY(!MyNavigator::pop()); // the bottom screen stays
    QPointer<QWidget> form = namedScreen(QStringLiteral("form"));
    MyNavigator::push(form);
    // Ends the push slide at once, so the pop below starts from a settled form at (0, 0).
    MyNavigator::finishAnimations();

    // pop returns true now that there is a screen below, and current() and depth() update right
    // away.
    QVERIFY(MyNavigator::pop());
    QCOMPARE(MyNavigator::current(), first.data());
    QCOMPARE(MyNavigator::depth(), 1);
    QVERIFY(form);
    QVERIFY(form->isVisible()); // sliding out over the screen below
    QPropertyAnimation *slide = slideOf(form);
    QVERIFY(slide);
    QCOMPARE(slide->duration(), 300);
    QCOMPARE(slide->startValue().toPoint(), QPoint(0, 0));
    // The slide out runs from the origin to the area's right edge over 300 ms.
    QCOMPARE(slide->endValue().toPoint(), QPoint(area->width(), 0));

    // The form is deleted once its slide out ends; the screen below stays visible.
    QTRY_VERIFY(form.isNull());
    QVERIFY(first && first->isVisible());
}

void TestWidgetKit::replaceDeletesOnlyTheTopScreen()
{
    MainWindow window;
    // The window is never shown here; only the stack's contents and the deletion of screens are
    // checked.
    QPointer<QWidget> bottom = namedScreen(QStringLiteral("bottom"));
    QPointer<QWidget> top = namedScreen(QStringLiteral("top"));
    MyNavigator::replaceAll(bottom);
    MyNavigator::push(top);

    QPointer<QWidget> other = namedScreen(QStringLiteral("other"));
    // replace swaps only the top screen, so depth stays at 2.
    QVERIFY(MyNavigator::replace(other));
    QCOMPARE(MyNavigator::current(), other.data());
    QCOMPARE(MyNavigator::depth(), 2);
    QTRY_VERIFY(top.isNull());
    QVERIFY(bottom);
    // The bottom screen keeps index 0 in the stacked widget.
    QCOMPARE(window.screenArea()->widget(0), bottom.data());
}

void TestWidgetKit::replaceAllLeavesOneScreen()
{
    MainWindow window;
    QList<QPointer<QWidget>> old;
    for (const char *name : {"a", "b", "c"}) {
        old << namedScreen(QString::fromLatin1(name));
        MyNavigator::push(old.last());
    }
    // The test expects the stack to start empty with this window, so three pushes give depth 3.
    QCOMPARE(MyNavigator::depth(), 3);

    QPointer<QWidget> fresh = namedScreen(QStringLiteral("fresh"));
    // All three old screens are expected to be deleted, which QTRY waits for since deletion may
    // happen later.
    QVERIFY(MyNavigator::replaceAll(fresh));
    QCOMPARE(MyNavigator::depth(), 1);
    QCOMPARE(MyNavigator::current(), fresh.data());
    QTRY_VERIFY(std::all_of(old.begin(), old.end(), [](const auto &p) { return p.isNull(); }));
}

void TestWidgetKit::goToHomeScreenNeedsTheHomeRoute()
{
    MainWindow window;
    QPointer<QWidget> splash = namedScreen(QStringLiteral("splash"));
    QPointer<QWidget> settings = namedScreen(QStringLiteral("settings"));
    MyNavigator::replaceAll(splash);
    MyNavigator::push(settings);

    // With no home route registered, goToHomeScreen returns false and leaves the stack as it was.
    QVERIFY(!MyNavigator::goToHomeScreen());
    QCOMPARE(MyNavigator::current(), settings.data());
    QCOMPARE(MyNavigator::depth(), 2);

    int made = 0;
    // The factory counts its calls so the test can check the home screen is built only once.
    MyNavigator::registerRoute(QStringLiteral("/home"), [&made] {
        ++made;
        return namedScreen(QStringLiteral("home"));
    });
    QVERIFY(MyNavigator::goToHomeScreen());
    QCOMPARE(made, 1);
    // The new top screen is recognised by the objectName namedScreen gave it.
    QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("home"));
    // Only the top screen gives way: the splash stays below the home screen.
    QCOMPARE(MyNavigator::depth(), 2);
    // Settings, the screen replaced, is deleted while the splash stays at index 0.
    QTRY_VERIFY(settings.isNull());
    QVERIFY(splash);
    QCOMPARE(window.screenArea()->widget(0), splash.data());
}

void TestWidgetKit::navigationDuringASlideSettlesItFirst()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPointer<QWidget> first = namedScreen(QStringLiteral("first"));
    QPointer<QWidget> second = namedScreen(QStringLiteral("second"));
    MyNavigator::replaceAll(first);
    MyNavigator::push(second);
    // The push is still sliding when pop is called.
    QVERIFY(MyNavigator::isAnimating());

    // Popping at once ends the slide in, then slides the screen out.
    QVERIFY(MyNavigator::pop());
    QCOMPARE(MyNavigator::current(), first.data());
    // Both the cut-short slide in and the slide out must end with the second screen deleted.
    QTRY_VERIFY(second.isNull());
    QVERIFY(first->isVisible());
    // The screen below is back at the origin and visible once navigation settles.
    QCOMPARE(first->pos(), QPoint(0, 0));
}

void TestWidgetKit::globalIconIs28High()
{
    // unique_ptr deletes the label at the end of the test, because nothing else owns it.
    std::unique_ptr<QLabel> icon(globalIcon());
    QVERIFY(!icon->pixmap().isNull());
    QCOMPARE(icon->height(), 28);
    QCOMPARE(icon->width(), 28); // the icon is square
    // No margins, so the 28-pixel size is the icon itself.
    QCOMPARE(icon->contentsMargins(), QMargins());
}

void TestWidgetKit::anIconIsPaintedOnceForEachLook()
{
    const QColor red(200, 0, 0);
    const QIcon back = appIcon(AppIcon::ArrowBack, red);
    // Equal cache keys mean the second call returned the same cached icon rather than a newly
    // painted one.
    QCOMPARE(appIcon(AppIcon::ArrowBack, red).cacheKey(), back.cacheKey());
    // Another colour, size or icon is another look.
    QVERIFY(appIcon(AppIcon::ArrowBack, QColor(0, 0, 200)).cacheKey() != back.cacheKey());
    // 26 is a size other than the one the call above uses by default, so it gets its own entry.
    QVERIFY(appIcon(AppIcon::ArrowBack, red, 26).cacheKey() != back.cacheKey());
    QVERIFY(appIcon(AppIcon::ArrowForward, red).cacheKey() != back.cacheKey());
    // A pixmap likewise, once for each density.
    const QPixmap placeholder = appPixmap(AppIcon::NoPicture, red, 50);
    QCOMPARE(appPixmap(AppIcon::NoPicture, red, 50).cacheKey(), placeholder.cacheKey());
    const QPixmap sharp = appPixmap(AppIcon::NoPicture, red, 50, 2.0);
    // At device pixel ratio 2.0 the 50-pixel logical size becomes 100 by 100 device pixels.
    QCOMPARE(sharp.size(), QSize(100, 100));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);

    // The arrow turns with the direction of writing, as painted now.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Painted under right-to-left, the back arrow must differ from the left-to-right image.
    const QImage turned = appIcon(AppIcon::ArrowBack, red).pixmap(24).toImage();
    QVERIFY(turned != back.pixmap(24).toImage());
    // The turned arrow must be pixel-for-pixel the same as a pixmap drawn fresh under the same
    // direction.
    QCOMPARE(turned, appPixmap(AppIcon::ArrowBack, red, 24).toImage());
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // Back in left-to-right, the original cached icon comes back, so the turned arrow did not
    // overwrite it.
    QCOMPARE(appIcon(AppIcon::ArrowBack, red).cacheKey(), back.cacheKey());
}

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWidgetKit)
#include "tst_widget_kit.moc"
