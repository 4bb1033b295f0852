#pragma once

#include <QObject>

class DataTable;
class QTimer;

// Tells a tap on a table's row header from a long press on it: a press let go
// before longPressMs is a tap on that row; one held longer is a long press, and
// its release does nothing more. Taps and presses never select table rows.
class RowHeaderPresses : public QObject {
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;

    explicit RowHeaderPresses(DataTable *table);

Q_SIGNALS:
    void tapped(int row);
    void longPressed(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataTable *m_table;
    QTimer *m_timer;
    int m_pressedRow = -1;
    bool m_long = false;
};
