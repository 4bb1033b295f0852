#pragma once

#include <QWidget>

class QTimer;

// Turning lines in the primary colour while a list loads; it turns only while
// it is shown.
class LoadingSpinner : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSpinner(QWidget *parent = nullptr);

    // A page holding a spinner of the lists' size in its middle.
    static QWidget *page(QWidget *parent);

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    QTimer *m_timer;
    int m_step = 0;
};
