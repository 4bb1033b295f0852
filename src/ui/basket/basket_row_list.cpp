#include "ui/basket/basket_row_list.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

BasketRowList::BasketRowList(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("basketList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("basketContent"));
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    setWidget(m_content);
}

void BasketRowList::fitRowCount(qsizetype count, const std::function<QWidget *(QWidget *content)> &make)
{
    // A row may be going while one of its own handlers runs: taken out now,
    // deleted later.
    while (m_rowWidgets.size() > count) {
        QWidget *row = m_rowWidgets.takeLast();
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    while (m_rowWidgets.size() < count) {
        QWidget *row = make(m_content);
        m_rows->insertWidget(int(m_rowWidgets.size()), row);
        // Shown now rather than with the layout's next pass, so that a jump to
        // it finds it in its place.
        row->setVisible(true);
        m_rowWidgets.append(row);
    }
}

void BasketRowList::jumpTo(int index)
{
    if (index < 0 || index >= m_rowWidgets.size())
        return;
    // The list takes its new height only with a later pass of the event loop;
    // give it now, so that the rows stand where they will be.
    const int height = std::max(m_content->sizeHint().height(), viewport()->height());
    if (m_content->height() != height)
        m_content->resize(viewport()->width(), height);
    m_content->layout()->activate();
    ensureWidgetVisible(m_rowWidgets.at(index), 0, 0);
}

int BasketRowList::rowCount() const
{
    return int(m_rowWidgets.size());
}

QWidget *BasketRowList::rowWidget(int index) const
{
    return index >= 0 && index < m_rowWidgets.size() ? m_rowWidgets.at(index) : nullptr;
}

namespace BasketRowParts {

bool quantityFieldEvent(QObject *row, QLineEdit *field, QEvent *event, int index, bool &edited,
                        const quint64 &generation, std::function<void(int, const QString &)> typed)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edited = false;
            typed(index, field->text());
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Applied once the focus change is over: applying redraws the screen,
        // which may take this very row away.
        if (edited) {
            edited = false;
            const QString text = field->text();
            const quint64 drawn = generation;
            const quint64 *now = &generation;
            // The row is the timer's context: the counter lives as long as it.
            QTimer::singleShot(0, row, [now, drawn, index, text, typed = std::move(typed)] {
                if (*now == drawn)
                    typed(index, text);
            });
        }
    }
    return false;
}

} // namespace BasketRowParts
