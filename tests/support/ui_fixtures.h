#pragma once

// Pieces the screen tests share: a data folder of their own, the main window,
// the toast and dialogs a screen shows, and the screenshot cases.

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace UiFixtures {

// The store in a new empty folder, nothing loaded, the globals at their defaults.
// A Documents folder of its own comes with it: the backups that a screen's
// close or the home screen makes mirror the data folder there.
class DataFolder {
public:
    // False when the folders cannot be made.
    bool open()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_documents = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !m_documents->isValid())
            return false;
        AppPaths::setDataFolderOverride(m_dir->path());
        AppPaths::setDocumentsFolderOverride(m_documents->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        return true;
    }

    // Forgets the loaded store and the overrides, then removes the folders.
    void close()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
        m_dir.reset();
        m_documents.reset();
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }
    QString filePath(const QString &name) const { return m_dir ? m_dir->filePath(name) : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_documents;
};

// A documents folder of its own, for the screens that save or back up there.
class DocumentsFolder {
public:
    bool open()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        AppPaths::setDocumentsFolderOverride(m_dir->path());
        return true;
    }

    void close()
    {
        AppPaths::setDocumentsFolderOverride(QString());
        m_dir.reset();
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A new main window in place of `window`, shown and exposed; `size` when valid.
inline bool showMainWindow(std::unique_ptr<MainWindow> &window, QSize size = {})
{
    window = std::make_unique<MainWindow>();
    if (size.isValid())
        window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// Deletes every modal dialog a failed case left open.
inline void closeModals()
{
    while (QWidget *dialog = QApplication::activeModalWidget())
        delete dialog;
}

// Whether a shown window has the keyboard. The offscreen platform leaves no
// window active once a dialog has closed; this does what a window manager
// does then, and makes the main window active again.
inline bool keyboardInAWindow()
{
    const auto focused = [] { return QGuiApplication::focusWindow() && QGuiApplication::focusWindow()->isVisible(); };
    // The news of a closed dialog's window comes a little after it closed.
    QTest::qWait(10);
    if (!focused()) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow *>(top) && top->isVisible())
                top->activateWindow();
        }
    }
    return QTest::qWaitFor(focused);
}

// Whether `field`'s list of suggestions is shown and on screen, where a user
// chooses from it; a test chooses from a list, or closes it, only then. The
// window system's word that the list was shown comes after the list: a list
// closed before that word came takes it for an activation of its own, which
// hands the keyboard to the field the list belongs to.
inline bool suggestionsOnScreen(const SuggestionField *field)
{
    return QTest::qWaitFor([field] { return field->isPopupVisible(); })
           && QTest::qWaitForWindowExposed(field->popupView());
}

// A keyboard-wedge scanner: the characters and then Return, each sent as the
// keyboard sends it, to whatever has the focus in the active window when it
// comes. The window must be active.
inline void scanIntoFocus(const QString &code)
{
    QVERIFY(keyboardInAWindow());
    QTest::keyClicks(static_cast<QWidget *>(nullptr), code);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
}

// One key, sent as the keyboard sends it, to whatever has the focus.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(keyboardInAWindow());
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// Tab (or Shift+Tab) until `target` has the focus; false when it comes round
// without reaching it.
inline bool tabTo(const QWidget *target, bool backwards = false)
{
    for (int i = 0; i < 64; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        pressKey(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return QApplication::focusWidget() == target;
}

// Whether `widget` looks different once the keyboard focus is on it: its
// focus frame shows. It takes the focus as Tab gives it. The window must be active.
inline bool showsFocusFrame(QWidget *widget)
{
    if (widget->hasFocus())
        widget->clearFocus();
    const QImage plain = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    if (!widget->hasFocus())
        return false;
    return widget->grab().toImage() != plain;
}

inline QString toastText()
{
    QLabel *toast = Toast::current();
    return toast ? toast->text() : QString();
}

template <typename T>
T *modal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// Warns when the child is missing, so a renamed widget is easy to find.
template <typename T>
T *child(QWidget *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// The stock in memory; NaN for an unknown barcode.
inline double stockOf(const QString &barcode)
{
    for (const ProductRef &p : std::as_const(appData().catalogue.products)) {
        if (p->barcode == barcode)
            return p->itemQty;
    }
    return qQNaN();
}

inline ProductsModel product(const QString &barcode, const QString &item, double qty, double cost, double price)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = qty;
    p.cost = cost;
    p.price = price;
    p.taxRate = 15.0;
    return p;
}

inline void store(const QList<ProductsModel> &records)
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok());
}

// The rows of every screenshots case: one picture set per language.
inline void screenshotLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Arabic") << "ar";
}

// Where screenshots are kept; empty when they are not wanted.
inline QString screenshotFolder()
{
    return qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
}

// Every seam a test may have set, the documents' ones too, back to its default.
inline void resetSeams()
{
    Seams::current().reset();
}

} // namespace UiFixtures
