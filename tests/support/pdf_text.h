#pragma once

// Reading a made PDF back as a reader would: the poppler tools run on it and
// the text they extract, folded so that comparisons do not trip on shaping.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace PdfText {

struct Tool {
    bool ok = false;
    QByteArray out;
};

// Nothing when the tool does not finish within a minute.
inline Tool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Tool t;
    if (!p.waitForFinished(60000))
        return t;
    t.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    t.out = p.readAllStandardOutput();
    return t;
}

// The standard output whatever happened; `ok` tells whether the tool succeeded.
inline QByteArray runTool(const QString &program, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return p.readAllStandardOutput();
}

// Text as a reader copies it: presentation forms folded, bidi marks dropped,
// runs of spaces made one.
inline QString readable(const QString &text)
{
    QString s = text.normalized(QString::NormalizationForm_KC);
    s.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return s.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// An Arabic phrase as found in extracted text: in reading order, or with
// its words or letters in visual order, whichever the extractor gave.
inline bool containsArabic(const QString &page, const QString &phrase)
{
    if (page.contains(phrase))
        return true;
    QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::reverse(words.begin(), words.end());
    if (page.contains(words.join(QLatin1Char(' '))))
        return true;
    QString reversed = phrase;
    std::reverse(reversed.begin(), reversed.end());
    return page.contains(reversed.trimmed());
}

} // namespace PdfText
