/*
 * Builds the QR text of a tax invoice. Each of the five values is cut by utf8CutTo to fit a
 * one-byte length, then written as tag, length and bytes, and the whole buffer is Base64-encoded.
 */
#include "core/sales/tax_qr.h"

QByteArray utf8CutTo(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes.at(maxBytes) is the first byte left out; if it continues a character, that whole
    // character is dropped. Example: "é" is two bytes, so cutting it to one byte leaves nothing.
    int end = maxBytes;
    // Back off over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

QByteArray taxQrPayload(const QString &seller, const QString &vatNumber, const QString &timeStamp,
                        const QString &totalWithVat, const QString &vatTotal)
{
    const QString values[] = {seller, vatNumber, timeStamp, totalWithVat, vatTotal};
    QByteArray buffer;
    char tag = 1;
    for (const QString &value : values) {
        const QByteArray bytes = utf8CutTo(value, 255);
        buffer.append(tag++);
        buffer.append(static_cast<char>(static_cast<unsigned char>(bytes.size())));
        buffer.append(bytes);
    }
    return buffer.toBase64();
}
