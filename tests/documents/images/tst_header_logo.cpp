/*
 * Drives HeaderLogo::storePicked with pictures written to a scratch folder and checks what lands
 * in the logo folder. init points AppPaths at a fresh temporary data folder before each test, and
 * cleanup clears the override and deletes that folder, so each test starts with no stored logos. A
 * stored logo must be JPEG by content, named with sixteen hex digits, sized HeaderLogo::width by
 * HeaderLogo::height, with transparency turned white. Unreadable input must leave the folder
 * empty.
 */
#include "core/utilities/app_paths.h"
#include "documents/images/header_logo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/picture_fixtures.h"

#include <memory>

using namespace PictureFixtures;

class TestHeaderLogo : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    // Unlike m_data, it lasts for the whole test object, so later tests overwrite picked files of
    // the same name.
    QTemporaryDir m_picked;

    // A failed write is only logged; the path is still returned, so the failure shows up as a
    // failed store.
    QString writePicked(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_picked.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qWarning() << "cannot write" << path;
        return path;
    }

    // Lists files only, so the folder's own subentries are not counted.
    QStringList storedLogos() const { return QDir(HeaderLogo::folder()).entryList(QDir::Files); }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
        // Must be set before storePicked, so that HeaderLogo::folder resolves inside this
        // temporary folder.
        AppPaths::setDataFolderOverride(m_data->path());
    }

    void cleanup()
    {
        // The override is cleared before the folder it names is deleted.
        AppPaths::setDataFolderOverride(QString());
        m_data.reset();
    }

    void everyFormatIsStoredAs420By120Jpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("halvesKept");
        const QImage square = twoColours(1000, 1000);
        QTest::newRow("png 1000x1000") << encoded(square, "png") << "a.png" << true;
        QTest::newRow("jpeg") << encoded(twoColours(300, 80), "jpeg") << "a.jpg" << true;
        QTest::newRow("webp") << encoded(twoColours(64, 64), "webp") << "a.webp" << true;
        QTest::newRow("bmp") << encoded(twoColours(900, 100), "bmp") << "a.bmp" << true;
        // The fixture GIF is not two-coloured, so its halves are not checked.
        QTest::newRow("gif") << tinyGif() << "a.gif" << false;
        // PNG bytes under a .jpg name must still decode, so the content decides the format.
        QTest::newRow("png named .jpg") << encoded(square, "png") << "b.jpg" << true;
    }
    void everyFormatIsStoredAs420By120Jpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, halvesKept);
        QVERIFY(!bytes.isEmpty());

        const Result<QString> stored = HeaderLogo::storePicked(writePicked(name, bytes));
        QVERIFY2(stored.ok(), qPrintable(stored.ok() ? QString() : stored.error()));
        const QString path = stored.value();
        QVERIFY(path.startsWith(HeaderLogo::folder()));
        // The logo folder is "header_logo" inside the overridden data folder.
        QVERIFY(HeaderLogo::folder().startsWith(QDir(m_data->path()).filePath(QStringLiteral("header_logo"))));
        QVERIFY(
            QRegularExpression(QStringLiteral("^[0-9a-f]{16}\\.jpg$")).match(QFileInfo(path).fileName()).hasMatch());

        QImageReader reader(path);
        // Reads by content, so the stored ".jpg" name cannot hide a different format.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage logo = reader.read();
        QCOMPARE(logo.size(), QSize(HeaderLogo::width, HeaderLogo::height));
        if (halvesKept) {
            // Both points are at y 60; x 60 lies in the left part and x 360 in the right. The
            // colour thresholds leave room for JPEG drift.
            const QRgb left = logo.pixel(60, 60);
            const QRgb right = logo.pixel(360, 60);
            QVERIFY(qRed(left) > 150 && qBlue(left) < 100);
            QVERIFY(qBlue(right) > 150 && qRed(right) < 100);
        }
    }

    void eachPickWritesANewFileAndKeepsTheOld()
    {
        const QString picked = writePicked(QStringLiteral("a.png"), encoded(twoColours(40, 40), "png"));
        const Result<QString> first = HeaderLogo::storePicked(picked);
        const Result<QString> second = HeaderLogo::storePicked(picked);
        QVERIFY(first.ok() && second.ok());
        // Storing the same picked file twice gives two names, and the first file stays.
        QVERIFY(first.value() != second.value());
        QCOMPARE(storedLogos().size(), 2);
    }

    void transparencyBecomesWhite()
    {
        QImage clear(50, 50, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const Result<QString> stored =
            HeaderLogo::storePicked(writePicked(QStringLiteral("c.png"), encoded(clear, "png")));
        QVERIFY(stored.ok());
        // A point at the centre of the logo must be close to white where the source was fully
        // clear.
        const QRgb p = QImage(stored.value()).pixel(210, 60);
        QVERIFY(qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240);
    }

    void anUnreadableFileWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("text named .png") << QByteArray("not a picture") << "x.png";
        QTest::newRow("empty file") << QByteArray() << "x.jpg";
        QTest::newRow("cut-off png") << encoded(twoColours(200, 200), "png").left(60) << "x.png";
        // No file is written; the path names "gone.png", which never exists.
        QTest::newRow("missing file") << QByteArray() << "";
    }
    void anUnreadableFileWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const QString path = name.isEmpty() ? m_picked.filePath(QStringLiteral("gone.png")) : writePicked(name, bytes);
        QVERIFY(!HeaderLogo::storePicked(path).ok());
        // A failed store must not leave a partial file behind.
        QVERIFY(storedLogos().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHeaderLogo)
#include "tst_header_logo.moc"
