#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// The row of period chips of a list's title bar (TODAY, YESTERDAY, ...): one
// is drawn selected; a tap, also on the selected one, is told with its index.
// The row is one stop of Tab, at the chosen chip; Left and Right go along the
// row and choose, as between radio buttons; Space or Return taps the focused
// chip. The list's style (Theme::SalesRecords::salesList) frames it.
class PeriodChips : public QWidget {
    Q_OBJECT
public:
    explicit PeriodChips(const QStringList &labels, QWidget *parent = nullptr);

    void setSelected(int index);
    QPushButton *chip(int index) const { return m_chips.value(index); }
    int count() const { return int(m_chips.size()); }

Q_SIGNALS:
    void tapped(int index);

private:
    QButtonGroup *m_group;
    QList<QPushButton *> m_chips;
};
