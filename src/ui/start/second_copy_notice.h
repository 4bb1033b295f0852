#pragma once

#include <QMessageBox>

// What a second copy of Tindrel says before it quits, while the first one runs
// on the same data: started by a second double click, it must not run beside
// the first one (see RunningCopyLock).
class SecondCopyNotice : public QMessageBox {
    Q_OBJECT
public:
    explicit SecondCopyNotice(QWidget *parent = nullptr);

    static QString message();

    // Writes the message on the standard error and shows the notice until the
    // user closes it. Where no screen can show it (the offscreen platform)
    // nobody could close it, so the standard error is all.
    static void tell();
};
