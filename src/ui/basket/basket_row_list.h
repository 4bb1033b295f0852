#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>

class QEvent;
class QLineEdit;
class QVBoxLayout;

// A basket's list of rows ("basketList", content "basketContent"): one row
// per line, in basket order, that can jump to a line by its position. Rows are
// kept and drawn again rather than made anew at every change; the subclass
// makes them and draws them from its own kind of line.
class BasketRowList : public QScrollArea {
    Q_OBJECT
public:
    explicit BasketRowList(QWidget *parent = nullptr);

    // Scrolls so that row `index` is in view; an index out of range does nothing.
    void jumpTo(int index);
    int rowCount() const;

protected:
    // Drops rows or adds new ones from `make` (given the content widget to
    // parent them) until there are `count`.
    void fitRowCount(qsizetype count, const std::function<QWidget *(QWidget *content)> &make);
    QWidget *rowWidget(int index) const;

private:
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_rowWidgets;
};

namespace BasketRowParts {

// What a row's quantity field does with Enter and with the focus leaving it
// after an edit: both hand the field's text to `typed`. `edited` is the row's
// "typed since drawn" flag; `generation` counts the row's draws, so that a
// quantity left behind by the focus is dropped when the row was drawn again
// before it could be applied. True when the event was taken.
bool quantityFieldEvent(QObject *row, QLineEdit *field, QEvent *event, int index, bool &edited,
                        const quint64 &generation, std::function<void(int, const QString &)> typed);

} // namespace BasketRowParts
