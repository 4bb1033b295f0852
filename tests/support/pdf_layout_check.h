#pragma once

// Where a made PDF puts its words, as `pdftotext -bbox` reads them back, and
// the faults a reader would see on the paper: a word beyond the printable
// area, two words on top of each other, words run together or broken inside,
// a page that ends with a heading.

#include "support/pdf_text.h"

#include <QFile>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace PdfLayout {

struct Word {
    QString text; // as PdfText::readable folds it
    QRectF box;   // points, from the top left corner of the page as the document is laid out
};

struct Page {
    QSizeF size; // as laid out: a turned page is read across its long side
    QList<Word> words;
};

// How the document was laid out.
struct Sheet {
    // Between the paper's edges and the printable area, as laid out.
    QMarginsF margins;
    // Laid out across the long side and drawn a quarter turn clockwise
    // (Layout::PageSetup::turned): the boxes are turned back.
    bool turned = false;
};

inline QString unescaped(QString s)
{
    return s.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

inline bool isArabic(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// pdftotext gives each Arabic glyph as a word of its own: the glyphs that
// touch on one line are joined again into the word they make.
inline QList<Word> joinedArabic(QList<Word> words)
{
    // Lines by their tops to a quarter point, each from the left.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return std::pair(qRound(a.box.top() * 4), a.box.left()) < std::pair(qRound(b.box.top() * 4), b.box.left());
    });
    QList<Word> out;
    for (const Word &w : words) {
        if (!out.isEmpty()) {
            Word &last = out.last();
            const bool sameLine =
                std::abs(last.box.top() - w.box.top()) < 0.1 && std::abs(last.box.bottom() - w.box.bottom()) < 0.1;
            const double gap = w.box.left() - last.box.right();
            if (sameLine && isArabic(last.text) && isArabic(w.text) && gap > -1 && gap < 0.5) {
                last.text += w.text;
                last.box = last.box.united(w.box);
                continue;
            }
        }
        out.append(w);
    }
    return out;
}

// A word as it is compared: an Arabic one by its letters, whatever the order
// the extractor gave them in.
inline QString wordKey(const QString &word)
{
    if (!isArabic(word))
        return word;
    QString letters = word;
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The words of a source text: a stored line break parts words as a space does.
inline QStringList wordsOf(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return PdfText::readable(text).split(space, Qt::SkipEmptyParts);
}

// The words of `texts` not found in the document's text (pdftotext -layout),
// Arabic in either order: a text cut short or elided loses its last words.
inline QStringList missingWords(const QString &path, const QStringList &texts)
{
    const PdfText::Tool t =
        PdfText::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                   QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    const QString read = PdfText::readable(QString::fromUtf8(t.out));
    // The extractor may part an Arabic word's glyphs, or put its colon at
    // either end: Arabic is looked for by its letters in a text without spaces.
    QString letters = read;
    letters.remove(QRegularExpression(QStringLiteral("[\\s\\p{P}]")));
    QStringList missing;
    for (const QString &text : texts) {
        for (const QString &word : wordsOf(text)) {
            QString key = word;
            if (isArabic(word))
                key.remove(QRegularExpression(QStringLiteral("\\p{P}")));
            QString reversed = key;
            std::reverse(reversed.begin(), reversed.end());
            const QString &in = isArabic(word) ? letters : read;
            if (!in.contains(key) && !in.contains(reversed))
                missing << word;
        }
    }
    return missing;
}

// pdftotext leaves out what lies beyond the page: it reads a copy of the
// file whose pages reach this far beyond the paper on every side.
inline constexpr double overhang = 500;

// A copy of the PDF at `path` beside it, each media box widened by `overhang`;
// empty when it cannot be written. The reader mends the offsets this shifts.
inline QString widenedCopy(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QString bytes = QString::fromLatin1(in.readAll());
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    QString widened;
    qsizetype from = 0;
    for (auto it = box.globalMatch(bytes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringList n = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (n.size() != 4)
            return QString();
        widened += bytes.mid(from, m.capturedStart() - from)
                   + QStringLiteral("/MediaBox [%1 %2 %3 %4]")
                         .arg(n[0].toDouble() - overhang)
                         .arg(n[1].toDouble() - overhang)
                         .arg(n[2].toDouble() + overhang)
                         .arg(n[3].toDouble() + overhang);
        from = m.capturedEnd();
    }
    widened += bytes.mid(from);
    QFile out(path + QStringLiteral(".widened.pdf"));
    if (!out.open(QIODevice::WriteOnly) || out.write(widened.toLatin1()) != widened.size())
        return QString();
    return out.fileName();
}

// Every page's words; empty when pdftotext fails.
inline QList<Page> pages(const QString &path, bool turned)
{
    QList<Page> out;
    const QString wide = widenedCopy(path);
    if (wide.isEmpty())
        return out;
    const PdfText::Tool t =
        PdfText::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                   QStringLiteral("UTF-8"), wide, QStringLiteral("-")});
    QFile::remove(wide);
    if (!t.ok)
        return out;
    static const QRegularExpression element(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                       "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">"
                       "([^<]*)</word>"));
    for (auto it = element.globalMatch(QString::fromUtf8(t.out)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            const QSizeF sheet(m.captured(1).toDouble() - 2 * overhang, m.captured(2).toDouble() - 2 * overhang);
            out.append(Page{turned ? sheet.transposed() : sheet, {}});
            continue;
        }
        if (out.isEmpty())
            continue;
        QRectF box(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                   QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        box.translate(-overhang, -overhang);
        if (turned) {
            // The layout's top left corner lies at the sheet's top right.
            const double sheetWidth = out.last().size.height();
            box = QRectF(QPointF(box.top(), sheetWidth - box.right()), QPointF(box.bottom(), sheetWidth - box.left()));
        }
        out.last().words.append(Word{PdfText::readable(unescaped(m.captured(7))).trimmed(), box});
    }
    for (Page &page : out)
        page.words = joinedArabic(page.words);
    return out;
}

// A word without its punctuation, which the extractor may give apart ("من"
// and ":" for "من:").
inline QString bare(QString word)
{
    static const QRegularExpression punctuation(QStringLiteral("\\p{P}"));
    return word.remove(punctuation);
}

// The words of some texts, to tell whether a word read back is one of them.
// The extractor does not always join an Arabic word's glyphs into one word,
// so an Arabic fragment counts when each of its letters is one of theirs;
// punctuation on its own belongs to any text.
class WordSet {
public:
    explicit WordSet(const QStringList &texts)
    {
        for (const QString &text : texts) {
            for (const QString &word : wordsOf(text)) {
                m_words << wordKey(bare(word));
                if (isArabic(word)) {
                    for (const QChar c : bare(word))
                        m_arabicLetters << c;
                }
            }
        }
    }
    // Whether `word` (without its punctuation) is one of the words as it stands.
    bool hasWhole(const QString &word) const { return m_words.contains(wordKey(bare(word))); }
    bool contains(const QString &word) const
    {
        const QString b = bare(word);
        if (b.isEmpty())
            return true;
        if (!isArabic(b))
            return m_words.contains(b);
        return std::all_of(b.begin(), b.end(), [&](QChar c) { return m_arabicLetters.contains(c); });
    }

private:
    QSet<QString> m_words;
    QSet<QChar> m_arabicLetters;
};

// The page's words in lines, top to bottom: words whose boxes share most of their height.
inline QList<QList<Word>> lines(QList<Word> words)
{
    std::sort(words.begin(), words.end(),
              [](const Word &a, const Word &b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<Word>> out;
    for (const Word &w : words) {
        if (!out.isEmpty()) {
            const QRectF &last = out.last().last().box;
            const double shared = std::min(last.bottom(), w.box.bottom()) - std::max(last.top(), w.box.top());
            if (shared > 0.5 * std::min(last.height(), w.box.height())) {
                out.last().append(w);
                continue;
            }
        }
        out.append({w});
    }
    return out;
}

inline QString describe(const Word &w)
{
    return QStringLiteral("\"%1\" (%2, %3 to %4, %5)")
        .arg(w.text)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

// A glyph's side may reach a little beyond its advance.
inline constexpr double tolerance = 0.75;
// A box is as high as its font's ascent and descent, well above and below
// the letters: rows set close (a table's tightened rows) may share up to this
// much of their boxes' height without a letter touching another.
inline constexpr double sharedHeight = 0.2;

inline bool inside(const QRectF &box, const QRectF &area)
{
    return box.left() >= area.left() && box.right() <= area.right() && box.top() >= area.top()
           && box.bottom() <= area.bottom();
}

// Words outside the printable area, and pairs of words that overlap.
inline QStringList placementFaults(const QList<Page> &read, const Sheet &sheet)
{
    QStringList faults;
    for (qsizetype p = 0; p < read.size(); ++p) {
        const Page &page = read[p];
        const QRectF printable = QRectF(QPointF(0, 0), page.size)
                                     .marginsRemoved(sheet.margins)
                                     .adjusted(-tolerance, -tolerance, tolerance, tolerance);
        for (qsizetype i = 0; i < page.words.size(); ++i) {
            const Word &a = page.words[i];
            if (!inside(a.box, printable))
                faults << QStringLiteral("page %1: %2 outside the printable area").arg(p + 1).arg(describe(a));
            for (qsizetype j = i + 1; j < page.words.size(); ++j) {
                const QRectF &b = page.words[j].box;
                const double across = std::min(a.box.right(), b.right()) - std::max(a.box.left(), b.left());
                const double down = std::min(a.box.bottom(), b.bottom()) - std::max(a.box.top(), b.top());
                if (across > tolerance
                    && down > std::max(tolerance, sharedHeight * std::min(a.box.height(), b.height())))
                    faults << QStringLiteral("page %1: %2 overlaps %3")
                                  .arg(p + 1)
                                  .arg(describe(a), describe(page.words[j]));
            }
        }
    }
    return faults;
}

inline bool hasLetter(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// Arabic beside a Latin letter or digit in one word: two words of two scripts run together.
inline bool mixesScripts(const QString &word)
{
    return isArabic(word) && std::any_of(word.begin(), word.end(), [](QChar c) {
               return c.unicode() < 0x0600 && c.isLetterOrNumber();
           });
}

// Whether `word` is made of two or more of the words of `known` (each of two
// characters or more), one of them with a letter.
inline bool madeOfWords(const QString &word, const WordSet &known)
{
    // The ways to reach each position: a bit for each of 0, 1 and 2 or more
    // pieces, without and with a letter among them.
    auto bit = [](int pieces, bool letter) { return 1 << (pieces * 2 + int(letter)); };
    QList<int> ways(word.size() + 1, 0);
    ways[0] = bit(0, false);
    for (qsizetype j = 2; j <= word.size(); ++j) {
        for (qsizetype i = 0; i + 2 <= j; ++i) {
            const QString piece = word.mid(i, j - i);
            if (ways[i] == 0 || !known.hasWhole(piece))
                continue;
            for (int pieces = 0; pieces < 3; ++pieces) {
                for (bool letter : {false, true}) {
                    if (ways[i] & bit(pieces, letter))
                        ways[j] |= bit(std::min(pieces + 1, 2), letter || hasLetter(piece));
                }
            }
        }
    }
    return ways.last() & bit(2, true);
}

// Words read back that run words of `texts` together: one that is none of
// their words but is made of them ("StreetAl", "12.50TOTAL"), or that holds
// Arabic and Latin together ("TOTALالمجموع").
inline QStringList gluedWords(const QList<Page> &read, const QStringList &texts)
{
    const WordSet known(texts);
    QStringList faults;
    for (qsizetype p = 0; p < read.size(); ++p) {
        for (const Word &w : read[p].words) {
            const QString b = bare(w.text);
            if (b.size() < 4 || known.hasWhole(b))
                continue;
            if (mixesScripts(b) || madeOfWords(b, known))
                faults << QStringLiteral("page %1: %2 runs words together").arg(p + 1).arg(describe(w));
        }
    }
    return faults;
}

// The least gap that reads as one between a word in Arabic and one in Latin
// letters or digits beside it on a line: a space is over twice as wide. The
// extractor never joins the two scripts into one word, so texts that touch
// ("PMنهاية:") are found by their gap.
inline constexpr double leastScriptGap = 1.2;

inline bool hasLatinOrDigit(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x0600 && c.isLetterOrNumber(); });
}

// Arabic and Latin words (or an Arabic label's colon and a Latin word) side
// by side on a line nearer than `leastScriptGap`.
inline QStringList scriptsTouching(const QList<Page> &read)
{
    QStringList faults;
    for (qsizetype p = 0; p < read.size(); ++p) {
        for (QList<Word> line : lines(read[p].words)) {
            std::sort(line.begin(), line.end(),
                      [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
            for (qsizetype i = 0; i + 1 < line.size(); ++i) {
                const Word &a = line[i];
                const Word &b = line[i + 1];
                // An Arabic label's colon may come apart from its letters.
                auto latin = [](const QString &w) { return hasLatinOrDigit(w) && !isArabic(w); };
                auto other = [](const QString &w) { return !hasLatinOrDigit(w) && (isArabic(w) || bare(w).isEmpty()); };
                const bool mixed = (latin(a.text) && other(b.text)) || (other(a.text) && latin(b.text));
                const double gap = b.box.left() - a.box.right();
                if (mixed && gap > -tolerance && gap < leastScriptGap)
                    faults << QStringLiteral("page %1: %2 and %3 are %4 points apart")
                                  .arg(p + 1)
                                  .arg(describe(a), describe(b))
                                  .arg(gap, 0, 'f', 1);
            }
        }
    }
    return faults;
}

// Words of `texts` broken over two lines ("Moham" above "med") although
// they fit on a line whole; a word wider than the printable width may break.
// An Arabic word is known by its letters: two pieces on two lines, neither a
// word of the texts, whose letters together are one.
inline QStringList splitWords(const QList<Page> &read, const QStringList &texts, const Sheet &sheet)
{
    QSet<QString> words;
    QSet<QString> arabicWords;
    for (const QString &text : texts) {
        for (const QString &word : wordsOf(text)) {
            const QString b = bare(word);
            if (b.size() >= 4 && isArabic(b))
                arabicWords << wordKey(b);
            else if (b.size() >= 4 && hasLetter(b))
                words << b;
        }
    }
    auto isSplit = [&](const QString &head, const QString &tail) {
        if (isArabic(head) != isArabic(tail))
            return false;
        if (!isArabic(head))
            return words.contains(head + tail);
        return arabicWords.contains(wordKey(head + tail)) && !arabicWords.contains(wordKey(head))
               && !arabicWords.contains(wordKey(tail));
    };
    QStringList faults;
    for (qsizetype p = 0; p < read.size(); ++p) {
        const Page &page = read[p];
        const double printable = page.size.width() - sheet.margins.left() - sheet.margins.right();
        for (const Word &above : page.words) {
            const QString head = bare(above.text);
            if (head.isEmpty())
                continue;
            for (const Word &below : page.words) {
                const double h = above.box.height();
                const bool nextLine =
                    below.box.top() > above.box.top() + h / 2 && below.box.top() - above.box.bottom() < h;
                const QString tail = bare(below.text);
                const QString whole = head + tail;
                if (!nextLine || tail.isEmpty() || !isSplit(head, tail)
                    || above.box.width() + below.box.width() > printable)
                    continue;
                faults << QStringLiteral("page %1: \"%2\" is broken into %3 and %4")
                              .arg(p + 1)
                              .arg(whole, describe(above), describe(below));
            }
        }
    }
    return faults;
}

// Pages but the last whose last line of the body holds only heading words.
// `furniture`: the texts of the page header and footer, whose lines at the
// foot of a page are passed over.
inline QStringList pageEndFaults(const QList<Page> &read, const QStringList &headings, const QStringList &furniture)
{
    const WordSet headingWords(headings);
    const WordSet furnitureWords(furniture);
    auto all = [](const QList<Word> &line, const WordSet &set) {
        return std::all_of(line.begin(), line.end(), [&](const Word &w) { return set.contains(w.text); });
    };
    QStringList faults;
    for (qsizetype p = 0; p + 1 < read.size(); ++p) {
        QList<QList<Word>> body = lines(read[p].words);
        while (!body.isEmpty() && all(body.last(), furnitureWords))
            body.removeLast();
        if (!body.isEmpty() && all(body.last(), headingWords)) {
            QStringList texts;
            for (const Word &w : body.last())
                texts << w.text;
            faults
                << QStringLiteral("page %1 ends with the heading \"%2\"").arg(p + 1).arg(texts.join(QLatin1Char(' ')));
        }
    }
    return faults;
}

} // namespace PdfLayout
