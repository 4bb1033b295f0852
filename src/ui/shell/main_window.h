#pragma once

#include <QMainWindow>
#include <QSize>

class QStackedWidget;

// The one window of the application. Its central widget is the screen area,
// where MyNavigator keeps its stack of screens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Also the smallest size the window can take.
    static constexpr QSize startSize{1024, 740};

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QStackedWidget *screenArea() const { return m_screenArea; }

    // Sets the start size, centres the window on its screen, then maximises,
    // shows and focuses it, with closing allowed.
    void showAtStart();

    // While on, the close button does not close the window but emits
    // closeRequested(), so that the home screen can ask first.
    void setPreventClose(bool prevent);
    bool preventClose() const { return m_preventClose; }

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStackedWidget *m_screenArea = nullptr;
    bool m_preventClose = false;
};
