/*
 * Tests ProductImage::storePicked and ProductImage::pathOf against a temporary data folder set
 * through AppPaths before each test. A picked file is written to a second temporary folder and
 * stored as a 256 by 256 JPEG with a sixteen-hex-digit name; verifyStored checks that name and
 * reads the file back by content. The cases cover several source formats, stretching rather than
 * cropping, EXIF orientation, transparency, unreadable input and names that try to leave the
 * picture folder.
 */
#include "core/utilities/app_paths.h"
#include "documents/images/product_image.h"

#include <QBuffer>
#include <QColor>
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

namespace {

using namespace PictureFixtures;

// A JPEG whose EXIF block says "turn a quarter clockwise to view" (orientation 6).
QByteArray withOrientation6(const QByteArray &jpeg)
{
    static const unsigned char app1[] = {0xFF, 0xE1, 0x00, 0x22,                         // APP1, 34 bytes
                                         'E',  'x',  'i',  'f',  0x00, 0x00,             //
                                         'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, // big-endian TIFF, IFD at 8
                                         0x00, 0x01,                                     // one entry:
                                         0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, // orientation, SHORT, 1 value
                                         0x00, 0x06, 0x00, 0x00,                         // = 6
                                         0x00, 0x00, 0x00, 0x00};                        // no next IFD
    // The segment goes straight after the two-byte start-of-image marker, and the rest of the JPEG
    // follows unchanged.
    QByteArray out = jpeg.left(2);                                                       // SOI
    out.append(reinterpret_cast<const char *>(app1), sizeof app1);
    out.append(jpeg.mid(2));
    return out;
}

bool isReddish(QRgb p)
{
    // The loose limits leave room for JPEG colour drift.
    return qRed(p) > 150 && qBlue(p) < 100;
}

bool isBluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 100;
}

} // namespace

class TestProductImage : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    // Both folders are recreated for each test, so no picked or stored file outlives its test.
    std::unique_ptr<QTemporaryDir> m_picked;

    QString writePicked(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_picked->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the picked file");
        return path;
    }

    // Sorted by name, so the list can be compared in order with the names storePicked returned.
    QStringList storedFiles() const { return QDir(ProductImage::folder()).entryList(QDir::Files, QDir::Name); }

    // The stored picture: a 256 x 256 JPEG under a 16-hex-digit name.
    QImage verifyStored(const QString &imageName)
    {
        static const QRegularExpression namePattern(QStringLiteral("^[0-9a-f]{16}\\.jpg$"));
        if (!namePattern.match(imageName).hasMatch()) {
            qWarning() << "bad name" << imageName;
            // Returns a null image, whose size is 0 by 0, so the caller's size check fails.
            return {};
        }
        QImageReader reader(ProductImage::pathOf(imageName));
        reader.setDecideFormatFromContent(true);
        // The format is judged by content and must be JPEG whatever the name says.
        if (reader.format() != "jpeg")
            return {};
        return reader.read();
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_picked = std::make_unique<QTemporaryDir>();
        AppPaths::setDataFolderOverride(m_data->path());
    }

    void cleanup()
    {
        AppPaths::setDataFolderOverride(QString());
        m_data.reset();
        m_picked.reset();
    }

    void everyFormatIsStoredAsA256SquareJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("twoColoured");
        const QImage picture = twoColours(800, 600);
        QTest::newRow("png") << encoded(picture, "png") << "a.png" << true;
        QTest::newRow("jpeg") << encoded(picture, "jpeg") << "a.jpg" << true;
        QTest::newRow("webp") << encoded(picture, "webp") << "a.webp" << true;
        QTest::newRow("bmp") << encoded(picture, "bmp") << "a.bmp" << true;
        // The fixture GIF is one light colour, so only a light centre is checked.
        QTest::newRow("gif") << tinyGif() << "a.gif" << false;
        // Decoded by content, whatever the extension says.
        QTest::newRow("png named .jpg") << encoded(picture, "png") << "b.jpg" << true;
    }
    void everyFormatIsStoredAsA256SquareJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(bool, twoColoured);
        QVERIFY(!bytes.isEmpty());

        const Result<QString> name = ProductImage::storePicked(writePicked(fileName, bytes));
        QVERIFY2(name.ok(), qPrintable(name.error()));
        QCOMPARE(storedFiles(), QStringList{*name});
        const QImage stored = verifyStored(*name);
        // The 800 by 600 source is stretched to 256 square; x 20 stays in the red half and x 235
        // in the blue half.
        QCOMPARE(stored.size(), QSize(256, 256));
        if (twoColoured) {
            // Stretched, not cropped: both halves are still there.
            QVERIFY(isReddish(stored.pixel(20, 128)));
            QVERIFY(isBluish(stored.pixel(235, 128)));
        } else {
            QVERIFY(qGray(stored.pixel(128, 128)) > 200);
        }
    }

    void eachPickWritesANewFile()
    {
        const QString picked = writePicked(QStringLiteral("a.png"), encoded(twoColours(40, 40), "png"));
        const Result<QString> first = ProductImage::storePicked(picked);
        const Result<QString> second = ProductImage::storePicked(picked);
        QVERIFY(first.ok() && second.ok());
        // The second name sorts after the first, so names grow with each pick.
        QVERIFY(*first < *second);
        QCOMPARE(storedFiles(), (QStringList{*first, *second}));
    }

    void storedOrientationIsApplied()
    {
        // A wide picture marked "turn a quarter clockwise": upright it is tall,
        // with the red half on top.
        const QByteArray bytes = withOrientation6(encoded(twoColours(400, 200), "jpeg"));
        {
            QBuffer probe;
            probe.setData(bytes);
            QImageReader reader(&probe);
            // Confirms Qt reads the inserted orientation as a quarter turn, so a failure here
            // points at the fixture, not at storePicked.
            QCOMPARE(reader.transformation(), QImageIOHandler::TransformationRotate90);
        }
        const Result<QString> name = ProductImage::storePicked(writePicked(QStringLiteral("r.jpg"), bytes));
        QVERIFY(name.ok());
        const QImage stored = verifyStored(*name);
        // After the turn red is on top and blue at the bottom: y 20 and y 235 in the middle
        // column.
        QVERIFY(isReddish(stored.pixel(128, 20)));
        QVERIFY(isBluish(stored.pixel(128, 235)));
    }

    void transparencyBecomesWhite()
    {
        QImage clear(10, 10, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const Result<QString> name =
            ProductImage::storePicked(writePicked(QStringLiteral("t.png"), encoded(clear, "png")));
        QVERIFY(name.ok());
        // The centre of a fully clear source must come out near white.
        QVERIFY(qGray(verifyStored(*name).pixel(128, 128)) > 240);
    }

    void anUnreadableFileWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("text named .png") << QByteArray("not a picture") << "x.png";
        QTest::newRow("empty file") << QByteArray() << "x.jpg";
        QTest::newRow("cut-off png") << encoded(twoColours(200, 200), "png").left(60) << "x.png";
        QTest::newRow("missing file") << QByteArray() << "";
    }
    void anUnreadableFileWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        const QString path =
            fileName.isEmpty() ? m_picked->filePath(QStringLiteral("gone.png")) : writePicked(fileName, bytes);
        const Result<QString> name = ProductImage::storePicked(path);
        QVERIFY(!name.ok());
        // A failure must carry a message, not just a false flag.
        QVERIFY(!name.error().isEmpty());
        QVERIFY(storedFiles().isEmpty());
    }

    void picturePathsStayInTheirFolder()
    {
        // An empty name and a name that is only ".." steps give an empty path.
        QCOMPARE(ProductImage::pathOf(QString()), QString());
        QCOMPARE(ProductImage::pathOf(QStringLiteral("../..")), QString());
        // "../x.jpg" keeps only its file name and resolves inside the picture folder; folder()
        // ends with a slash, since the name is appended straight to it.
        QCOMPARE(ProductImage::pathOf(QStringLiteral("../x.jpg")), ProductImage::folder() + QStringLiteral("x.jpg"));
        QVERIFY(ProductImage::folder().startsWith(m_data->path()));
        QVERIFY(ProductImage::folder().endsWith(QStringLiteral("/product_images/")));
    }
};

QTEST_GUILESS_MAIN(TestProductImage)
#include "tst_product_image.moc"
