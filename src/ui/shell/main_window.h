#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QSize>

class QStackedWidget;

// The one window of the application. Its central widget is the screen area,
// where MyNavigator keeps its stack of screens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Also the smallest size the window can take, where the screen allows it.
    static constexpr QSize startSize{1024, 740};
    // The room kept for the window manager's title bar while the real frame is
    // not known yet (before the window is first shown).
    static constexpr QMargins frameAllowance{0, 40, 0, 0};

    // The start size as far as `available` (a screen's area without its
    // panels) holds it with the window's `frame` around it: on a laptop screen
    // the whole window, title bar included, still fits.
    static QSize fittedSize(const QRect &available, const QMargins &frame);

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QStackedWidget *screenArea() const { return m_screenArea; }

    // Sets the start size and the least size (as far as the screen's free
    // area holds them), centres the window on its screen, then maximises,
    // shows and focuses it, with closing allowed. While it stays maximised
    // its least size never grows, so that nothing resizes it out of that state.
    void showAtStart();

    // While on, the close button does not close the window but emits
    // closeRequested(), so that the home screen can ask first.
    void setPreventClose(bool prevent);
    bool preventClose() const { return m_preventClose; }

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Escape that no field or screen took leaves the screen on top.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Sets the minimum size for the screen the window is on, and keeps a
    // restored window on the screen's free area.
    void fitMinimumSize();
    QMargins frameMargins() const;

    QStackedWidget *m_screenArea = nullptr;
    bool m_preventClose = false;
};
