// The layers include downwards only: ui on documents on core. One include
// root serves all three, so the linker alone would not notice a core header
// that pulls in a widget; this reads the includes themselves.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The include root: project includes are written relative to it, and it holds one folder per
// layer.
const QString sourceRoot = QStringLiteral(TINDREL_SOURCE_DIR "/src");

// The headers of a Qt module, as they are included: <QWidget>, <QtWidgets/QWidget>, <qwidget.h>.
QSet<QString> moduleHeaders(const QString &module)
{
    // For module QtWidgets, a header file QWidget yields both "QWidget" and "QtWidgets/QWidget".
    // The lower-case .h files in the same folder are listed as they are, and the module's own name
    // covers an include of the whole module.
    QSet<QString> names;
    // The headers of the Qt the test was built against, as QLibraryInfo reports them.
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QLatin1Char('/') + module);
    for (const QString &name : dir.entryList(QDir::Files)) {
        names << name << module + QLatin1Char('/') + name;
    }
    names << module;
    return names;
}

// One include directive: the file relative to the source root, its line counted from 1, and the
// name between the delimiters.
struct Include {
    QString file;
    int line;
    QString name;
    bool quoted; // "..." names a project header, <...> a library's
};

QList<Include> includesOf(const QString &layer)
{
    // Captures the opening delimiter and the name. Only a directive at the start of a line, after
    // optional spaces, matches, so a commented-out "// #include" line is not read.
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QList<Include> found;
    QDirIterator it(sourceRoot + QLatin1Char('/') + layer, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // An unreadable file is skipped, not failed.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QRegularExpressionMatch m = directive.match(QString::fromUtf8(file.readLine()));
            if (m.hasMatch())
                found << Include{QDir(sourceRoot).relativeFilePath(path), number, m.captured(2),
                                 m.captured(1) == QLatin1String("\"")};
        }
    }
    return found;
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachLayerIncludesOnlyWhatLiesBeneathIt_data()
    {
        // core may not reach documents, ui or any of the three graphical modules, while documents
        // may use QtGui but not widgets or printing.
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QStringList>("forbiddenProjectLayers");
        QTest::addColumn<QStringList>("forbiddenQtModules");

        QTest::newRow("core") << QStringLiteral("core")
                              << QStringList{QStringLiteral("documents"), QStringLiteral("ui")}
                              << QStringList{QStringLiteral("QtGui"), QStringLiteral("QtWidgets"),
                                             QStringLiteral("QtPrintSupport")};
        QTest::newRow("documents") << QStringLiteral("documents") << QStringList{QStringLiteral("ui")}
                                   << QStringList{QStringLiteral("QtWidgets"), QStringLiteral("QtPrintSupport")};
    }

    void eachLayerIncludesOnlyWhatLiesBeneathIt()
    {
        QFETCH(QString, layer);
        QFETCH(QStringList, forbiddenProjectLayers);
        QFETCH(QStringList, forbiddenQtModules);

        QSet<QString> forbiddenHeaders;
        for (const QString &module : forbiddenQtModules)
            forbiddenHeaders.unite(moduleHeaders(module));
        // With a wrong header path every set would be empty and the test would pass without
        // checking anything, so QWidget must be found.
        QVERIFY2(forbiddenHeaders.contains(QStringLiteral("QWidget")), "the Qt headers were not found");

        const QList<Include> includes = includesOf(layer);
        // An empty walk would mean a wrong layer path, not a clean layer.
        QVERIFY(!includes.isEmpty());
        QStringList wrong;
        for (const Include &include : includes) {
            // The first path segment, so "ui/shell/x.h" gives "ui". A library header like
            // <QString> gives itself and matches no project layer.
            const QString top = include.name.section(QLatin1Char('/'), 0, 0);
            if (forbiddenProjectLayers.contains(top) || forbiddenHeaders.contains(include.name))
                wrong << QStringLiteral("%1:%2: %3").arg(include.file).arg(include.line).arg(include.name);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The kit, the look and the shell sit under every feature: a feature's
    // header there would make the kit know one screen's business.
    void theSharedUiFoldersIncludeNoFeature_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("widgets") << QStringLiteral("ui/widgets");
        QTest::newRow("theme") << QStringLiteral("ui/theme");
        QTest::newRow("shell") << QStringLiteral("ui/shell");
    }

    void theSharedUiFoldersIncludeNoFeature()
    {
        QFETCH(QString, folder);
        // l10n is allowed as well, though it has no row of its own.
        const QStringList shared{QStringLiteral("widgets"), QStringLiteral("theme"), QStringLiteral("shell"),
                                 QStringLiteral("l10n")};
        const QList<Include> includes = includesOf(folder);
        QVERIFY(!includes.isEmpty());
        QStringList wrong;
        for (const Include &include : includes) {
            // "ui/widgets/x.h" gives "widgets" and is allowed, while an include from any other ui
            // subfolder is reported.
            if (include.name.startsWith(QLatin1String("ui/"))
                && !shared.contains(include.name.section(QLatin1Char('/'), 1, 1)))
                wrong << QStringLiteral("%1:%2: %3").arg(include.file).arg(include.line).arg(include.name);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Two folders that include each other can no longer be read or moved apart.
    void noTwoUiFoldersIncludeEachOther()
    {
        // Keyed by the subfolder of ui that includes and the subfolder it names; only one place is
        // kept per pair, and a later include overwrites it.
        QHash<QString, QHash<QString, QString>> arrows; // from folder -> to folder -> one place
        for (const Include &include : includesOf(QStringLiteral("ui"))) {
            // For "ui/sales/view.cpp" this gives "sales"; the next line takes the same segment of
            // the included name.
            const QString from = include.file.section(QLatin1Char('/'), 1, 1);
            const QString to = include.name.section(QLatin1Char('/'), 1, 1);
            if (include.name.startsWith(QLatin1String("ui/")) && from != to)
                arrows[from].insert(to, QStringLiteral("%1:%2").arg(include.file).arg(include.line));
        }
        // Guards against a walk that found almost nothing, which would let the test pass without a
        // real check.
        QVERIFY(arrows.size() > 3);
        QStringList both;
        for (auto from = arrows.cbegin(); from != arrows.cend(); ++from) {
            for (auto to = from->cbegin(); to != from->cend(); ++to) {
                // The key comparison reports each pair once, from the folder whose name sorts
                // first.
                if (from.key() < to.key() && arrows.value(to.key()).contains(from.key()))
                    both << QStringLiteral("%1 (%2) and %3 (%4)")
                                .arg(from.key(), to.value(), to.key(), arrows.value(to.key()).value(from.key()));
            }
        }
        QVERIFY2(both.isEmpty(), qPrintable(both.join(QLatin1Char('\n'))));
    }

    // Project headers are named from the include root, by their layer.
    void everyProjectIncludeNamesItsLayer()
    {
        QStringList wrong;
        for (const QString &layer :
             {QStringLiteral("core"), QStringLiteral("documents"), QStringLiteral("ui"), QStringLiteral("app")}) {
            for (const Include &include : includesOf(layer)) {
                // A quoted name must exist under the source root; .moc files are produced by the
                // build and are never there.
                if (include.quoted && !include.name.endsWith(QLatin1String(".moc"))
                    && !QFile::exists(sourceRoot + QLatin1Char('/') + include.name))
                    wrong << QStringLiteral("%1:%2: %3").arg(include.file).arg(include.line).arg(include.name);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
