#pragma once

// Every toast shown over one window, read from the screen: its text, when it
// showed and when it went, from the toast label's own show and hide events
// (never by looking now and then).

#include <QChildEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

class ToastWatch : public QObject {
public:
    struct Shown {
        QString text;
        qint64 shownMs = -1;
        // -1 while it shows.
        qint64 goneMs = -1;

        qint64 forMs() const { return goneMs - shownMs; }
    };

    // The toasts as a message shows them: "TEXT (0-5000 ms); ...".
    static QString described(const QList<Shown> &shown)
    {
        QStringList out;
        for (const Shown &toast : shown)
            out << QStringLiteral("%1 (%2-%3 ms)").arg(toast.text).arg(toast.shownMs).arg(toast.goneMs);
        return out.join(QStringLiteral("; "));
    }

    // From now on, over `window`; the times count from now.
    explicit ToastWatch(QWidget *window) : m_window(window)
    {
        m_clock.start();
        if (window)
            window->installEventFilter(this);
    }
    ~ToastWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    const QList<Shown> &shown() const { return m_shown; }
    qint64 elapsed() const { return m_clock.elapsed(); }
    // Some toast showed, and none shows now.
    bool allGone() const
    {
        return !m_shown.isEmpty()
               && std::all_of(m_shown.begin(), m_shown.end(), [](const Shown &s) { return s.goneMs >= 0; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child is not yet a label when it is added: its own events tell.
        if (watched == m_window && event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label || label->objectName() != QLatin1String("toast"))
            return false;
        if (event->type() == QEvent::Show && !m_open.contains(label)) {
            m_open.insert(label, m_shown.size());
            m_shown.append({label->text(), m_clock.elapsed()});
            connect(label, &QObject::destroyed, this, [this, label] { gone(label); });
        } else if (event->type() == QEvent::Hide) {
            gone(label);
        }
        return false;
    }

private:
    void gone(const QObject *label)
    {
        const auto open = m_open.find(label);
        if (open == m_open.end())
            return;
        m_shown[open.value()].goneMs = m_clock.elapsed();
        m_open.erase(open);
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    QList<Shown> m_shown;
    QHash<const QObject *, qsizetype> m_open;
};
