#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

// The scanner's stream of a screen. A keyboard-wedge scanner types a code and
// Enter into the scan field; each submitted text waits its own delay and is
// then handled, strictly in the order the texts arrived. A text still waiting
// when the queue goes (its screen closed) is dropped.
//
// Handling a text follows ScanText::read: a dropped text gives nothing, one
// that does not read as a number gives invalidScanned(), anything else gives
// codeScanned() with "Enter" removed.
class ScanQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultDelayMs = 250;

    explicit ScanQueue(QObject *parent = nullptr, int delayMs = defaultDelayMs);

    int delayMs() const { return m_delayMs; }

    // Puts `text` at the end of the queue; it is handled `delayMs` from now,
    // or later when texts before it are still waiting.
    void submit(const QString &text);
    // How many texts are waiting.
    int pending() const { return int(m_waiting.size()); }
    // Drops every waiting text.
    void clear();
    // While held (a sale being stored), texts wait and nothing is handled;
    // released, they are handled in order, each no sooner than its delay.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

Q_SIGNALS:
    // A text that reads as a number: the code to look up.
    void codeScanned(const QString &code);
    // A text that is not a number ("Enter" removed).
    void invalidScanned(const QString &text);

private:
    struct Waiting {
        QString text;
        qint64 due = 0;
    };

    void arm();
    void handle(const QString &text);

    int m_delayMs;
    bool m_held = false;
    QQueue<Waiting> m_waiting;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
