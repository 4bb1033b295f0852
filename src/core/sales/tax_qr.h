#pragma once

#include <QByteArray>
#include <QString>

// The QR text of a simplified tax invoice: five tag-length-value records
// (seller, VAT number, time stamp, total with VAT, VAT total), lengths in
// UTF-8 bytes, the whole written as standard padded Base64. A value longer
// than a length byte can say is cut to at most 255 bytes at a character
// boundary, so the record stays readable.
QByteArray taxQrPayload(const QString &seller, const QString &vatNumber, const QString &timeStamp,
                        const QString &totalWithVat, const QString &vatTotal);

// `text` in UTF-8, cut at a character boundary to at most `maxBytes` bytes.
QByteArray utf8CutTo(const QString &text, int maxBytes);
