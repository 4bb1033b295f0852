#pragma once

// Pictures made in memory for the picture tests: every format the application
// reads, with a shape that shows a lost half, a flip or a rotation.

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QImage>
#include <QImageWriter>

namespace PictureFixtures {

// Left half red, right half blue: shows a lost half, a flip or a rotation.
inline QImage twoColours(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
    }
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qWarning() << "cannot write" << format << writer.errorString();
    return bytes;
}

// Qt can read GIF but not write it: a 1 x 1 white GIF, byte by byte.
inline QByteArray tinyGif()
{
    static const unsigned char bytes[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00,
                                          0x80, 0x00, 0x00,                   // header, 2 colours
                                          0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, // white, black
                                          0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, // one 1 x 1 frame
                                          0x02, 0x02, 0x44, 0x01, 0x00,                               // LZW: pixel 0
                                          0x3B};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

} // namespace PictureFixtures
