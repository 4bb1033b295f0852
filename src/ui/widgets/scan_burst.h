#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Tells a scanner from a person by the keys' own times. A keyboard-wedge
// scanner types its code and Return a few milliseconds apart into whatever
// has the focus; a person is far slower. A burst is at least
// leastCharacters characters, each at most keyGapMs after the one before,
// and a Return or Enter at most keyGapMs after the last.
//
// Inside a place that takes scans (takeIn: a basket tab and the dialogs
// opened from it, the product form) a burst is a scan wherever it was typed:
// - every field it typed into gets back the text and selection it held before
//   the burst's first key, and its Return presses nothing;
// - with a dialog (or any other window) over the place, the code is not
//   used and a red toast over that window names it;
// - otherwise the place takes the code.
// A burst typed into the place's own scan field stays there: that field is
// where scans belong. Outside such places, and for a person's typing, keys
// are left alone.
//
// The keys are only known to be a burst at its Return, so every key goes on
// as typed; a field's text from before a run of quick keys is kept until
// the run ends. A key without a time (0: made by the program) ends a run.
class ScanBurst : public QObject {
    Q_OBJECT
public:
    static constexpr int keyGapMs = 30;
    static constexpr int leastCharacters = 4;

    using Take = std::function<void(const QString &code)>;

    // Installs the recogniser on the application once.
    static void install();

    // Bursts typed inside `scope`, or in a window opened from it, are scans
    // there: `take` gets the code of one typed in the scope's own window.
    // One typed into `own` (may be nullptr) is left to it.
    static void takeIn(QWidget *scope, QWidget *own, Take take);

    // The message for a code scanned while a window is open over its place.
    static QString notAddedText(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Scope;

    // A field's text and selection before the run's first key reached it.
    struct Held {
        QPointer<QLineEdit> field;
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
        bool modified = false;
    };

    explicit ScanBurst(QObject *parent);

    // Whether the key is the same event met again on its way up to a parent.
    bool seenBefore(QObject *watched, const QKeyEvent *key) const;
    // Whether the Return `key` ends a burst.
    bool endsBurst(const QKeyEvent *key) const;
    void typed(const QKeyEvent *key);
    // True when the burst's Return was taken.
    bool burstEnded(QWidget *receiver);
    void hold(QWidget *focused);
    void giveBack();
    void endRun();

    QString m_code;
    QList<Held> m_held;
    quint64 m_last = 0;
    bool m_inRun = false;
    // The key event last met, to know it again as it travels to the parents.
    const QKeyEvent *m_seen = nullptr;
    QPointer<QObject> m_seenAt;
    quint64 m_seenTime = 0;
};
