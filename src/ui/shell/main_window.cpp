#include "ui/shell/main_window.h"

#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStackedWidget>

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

    setMinimumSize(startSize);
    resize(startSize);

    MyNavigator::bind(m_screenArea);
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
    resize(startSize);
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setMinimumSize(startSize);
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
