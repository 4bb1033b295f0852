/*
 * Shows a picture from a path in a modal dialog that deletes itself on close. The picture is drawn
 * once into a side by side pixmap with rounded corners. When the path is empty or does not load, a
 * square in the outline colour is drawn instead.
 */
#include "ui/widgets/picture_dialog.h"

#include "ui/theme/kit_styles.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

PictureDialog::PictureDialog(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pictureDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Kit::pictureDialog());

    QPixmap shown(side, side);
    shown.fill(Qt::transparent);
    QPainter p(&shown);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap picture(path);
    m_shows = !path.isEmpty() && !picture.isNull();
    if (m_shows) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, side, side), 10, 10);
        p.setClipPath(clip);
        // The picture is stretched to the square, not cropped, so its aspect ratio is not kept.
        p.drawPixmap(QRect(0, 0, side, side), picture);
    } else {
        p.fillRect(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8), Theme::Colour::outline);
    }
    p.end();

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("pictureLabel"));
    label->setPixmap(shown);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label);
}
