#include "ui/shell/main_window.h"

#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"
#include "ui/widgets/desktop_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    GlobalAssets::ensureLoaded();
    setWindowTitle(tr("Tindrel"));
    setWindowIcon(QIcon(QString::fromLatin1(GlobalAssets::icon)));

    m_screenArea = new QStackedWidget(this);
    m_screenArea->setObjectName(QStringLiteral("screenArea"));
    m_screenArea->setAutoFillBackground(true);
    QPalette palette = m_screenArea->palette();
    palette.setColor(QPalette::Window, Theme::Colour::background);
    m_screenArea->setPalette(palette);
    setCentralWidget(m_screenArea);

    fitMinimumSize();
    resize(startSize);

    MyNavigator::bind(m_screenArea);
}

QSize MainWindow::fittedSize(const QRect &available, const QMargins &frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    return startSize.boundedTo(room.expandedTo(QSize(0, 0)));
}

QMargins MainWindow::frameMargins() const
{
    // Before the first show the window manager has not told its frame yet.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (!isVisible() || frame == inner)
        return frameAllowance;
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void MainWindow::fitMinimumSize()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        setMinimumSize(startSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    QSize fitted = fittedSize(available, frameMargins());
    // A least size above the window's size resizes the window to it. While
    // maximised the window manager may not have sized the window yet (its
    // frame comes first), and such a resize takes the window out of its
    // maximised state: the least size only shrinks then, and grows to the
    // real frame's once the window is restored.
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (maximised)
        fitted = fitted.boundedTo(minimumSize());
    if (minimumSize() != fitted)
        setMinimumSize(fitted);
    // A restored window that grew to its least size, or came back where it
    // stood before, is moved back onto the free area.
    if (!isVisible() || maximised || (windowState() & Qt::WindowMinimized))
        return;
    const QRect frame = frameGeometry();
    if (available.contains(frame))
        return;
    const QPoint place(
        std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())),
        std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        move(place);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Restored from maximised, the window takes its earlier place again.
    if (event->type() == QEvent::WindowStateChange)
        QTimer::singleShot(0, this, &MainWindow::fitMinimumSize);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (QWindow *window = windowHandle()) {
        // Another screen, or a panel added to this one, changes the room.
        connect(window, &QWindow::screenChanged, this, &MainWindow::fitMinimumSize, Qt::UniqueConnection);
        if (QScreen *screen = window->screen())
            connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::fitMinimumSize,
                    Qt::UniqueConnection);
    }
    fitMinimumSize();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The frame is known once the window manager has placed the window.
    if (isVisible())
        fitMinimumSize();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && DesktopKeys::escape(m_screenArea, QApplication::focusWidget())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

MainWindow::~MainWindow()
{
    if (MyNavigator::screenArea() == m_screenArea)
        MyNavigator::bind(nullptr);
}

void MainWindow::showAtStart()
{
    if (isFullScreen() || isMaximized() || isMinimized())
        showNormal();
    fitMinimumSize();
    resize(minimumSize());
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_preventClose = false;

    showMaximized();
    raise();
    activateWindow();
}

void MainWindow::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_preventClose) {
        event->ignore();
        Q_EMIT closeRequested();
        return;
    }
    QMainWindow::closeEvent(event);
}
