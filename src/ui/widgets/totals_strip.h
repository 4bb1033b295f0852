#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

// The one-row table of totals under a list: bold headers over their figures.
// The first column (a count) keeps to the start, the amounts line up at the end.
class TotalsStrip : public QWidget {
    Q_OBJECT
public:
    explicit TotalsStrip(const QStringList &headers, QWidget *parent = nullptr);

    void setValues(const QStringList &values);
    QLabel *value(int column) const { return m_values.value(column); }
    int columnCount() const { return int(m_values.size()); }

private:
    QList<QLabel *> m_values;
};
