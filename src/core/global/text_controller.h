#pragma once

#include <QObject>
#include <QString>

// The text of a search field that must outlive its screen, so that a screen
// opened later finds what was typed (or cleared) before.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr) : QObject(parent) {}

    QString text() const { return m_text; }

    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }

    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};
