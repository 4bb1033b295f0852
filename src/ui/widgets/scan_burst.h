#pragma once

#include "core/basket/scan_rhythm.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>

class QKeyEvent;
class QWidget;

// Tells a scanner from a person by the keys' own times (ScanRhythm: a burst
// is told by its rhythm at its Return; the shorter the run, the quicker and
// more even it must be). A key without a time (0: made by the program) is a
// person's.
//
// Inside a place that takes scans (takeIn: a basket tab and the dialogs
// opened from it, the product form) a burst is a scan wherever it was typed:
// - every field it reached gets back the text, selection, cursor and modified
//   flag it held before the burst's first key, and its Return presses nothing;
// - with a dialog (or any other window) over the place, the code is not
//   used and a red toast over that window names it (a password field's
//   characters masked);
// - otherwise the place takes the code.
// Keys typed just before a scan may read as the code's head: the place's
// products, then a check digit choose the reading (ScanRhythm), and the keys
// outside it stay in their fields as typed.
// A burst typed into the place's own scan field stays there: that field is
// where scans belong. A place that keeps a record (refuseIn: the party, user
// and category forms, the settings) refuses a burst the same way wherever it
// was typed. Outside such places, and for a person's typing, keys are left
// alone.
//
// The keys are only known to be a burst at its Return, so every key goes on
// as typed, and what each field held just before each key is kept while a
// burst could still begin there.
class ScanBurst : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(const QString &code)>;
    // Whether a code names a product where the place looks codes up.
    using Names = std::function<bool(const QString &code)>;

    // The most characters a burst is read back over.
    static constexpr qsizetype longestCode = 256;

    // Installs the recogniser on the application once.
    static void install();

    // Bursts typed inside `scope`, or in a window opened from it, are scans
    // there: `take` gets the code of one typed in the scope's own window.
    // One typed into `own` (may be nullptr) is left to it, unless the field
    // held keys of a person's before it. `names` (may be empty) chooses among
    // a burst's readings the one whose code is a product's.
    static void takeIn(QWidget *scope, QWidget *own, Take take, Names names = {});
    // Bursts typed inside `scope`, or in a window opened from it, are
    // refused with notAddedText and change nothing. `names` (may be empty)
    // tells a product's code.
    static void refuseIn(QWidget *scope, Names names = {});

    // The message for a code scanned where it cannot be used.
    static QString notAddedText(const QString &code);

    // A window whose fields follow one another (a discount as a rate and an
    // amount) gives back its whole state with them, as it was before the
    // burst's first key: a field given back alone would be followed as typing.
    class KeepsState {
    public:
        virtual ~KeepsState() = default;
        virtual std::any heldState() const = 0;
        virtual void giveBackState(const std::any &state) = 0;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Scope;

    // What a field held just before a key reached it.
    struct Held {
        QPointer<QWidget> field;
        QString text;
        int anchor = 0;
        int cursor = 0;
        int index = -1; // a list's chosen row
        bool modified = false;
        // The field's window when it keeps a state of its own, and that state.
        QPointer<QWidget> keeper;
        std::any state;
    };

    // A character of the run and the field it went to.
    struct Stroke {
        quint64 at = 0;
        QString text;
        Held before;
    };

    explicit ScanBurst(QObject *parent);

    // Whether the key is the same event met again on its way up to a parent.
    bool seenBefore(QObject *watched, const QKeyEvent *key) const;
    // Where keys sent to `receiver` go: the focused field, if any.
    static QWidget *placeOf(QWidget *receiver);
    // The code the burst that the Return `key` ends scanned, as the place
    // there reads it; empty for a person's keys.
    QString scanned(const QKeyEvent *key, QWidget *receiver) const;
    void typed(const QKeyEvent *key);
    // True when the burst's Return was taken.
    bool burstEnded(QWidget *receiver, const QString &code);
    static Held holdOf(QWidget *focused);
    static void giveBack(const Held &held);
    QList<quint64> strokeTimes() const;
    QList<ScanRhythm::Key> strokeKeys() const;
    // Lets go of the strokes no burst can begin at any more.
    void forgetTyping();
    void endRun();

    QList<Stroke> m_strokes;
    // The key event last met, to know it again as it travels to the parents.
    const QKeyEvent *m_seen = nullptr;
    QPointer<QObject> m_seenAt;
    quint64 m_seenTime = 0;
};
