/*
 * Builds the app-bar icon label from the bundled picture, sized to a fixed logical height.
 */
#include "ui/theme/global_icons.h"

#include "ui/theme/global_assets.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int iconHeight = 28;
}

QLabel *globalIcon(QWidget *parent)
{
    GlobalAssets::ensureLoaded();
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("globalIcon"));
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    label->setIndent(0);

    // Scale for the screen's pixel ratio so the icon stays sharp on dense displays.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap(QString::fromLatin1(GlobalAssets::icon));
    if (!pixmap.isNull()) {
        // Scaled in device pixels, e.g. ratio 2 gives 56 pixels tall, then tagged with the ratio
        // so it paints 28 high.
        pixmap = pixmap.scaledToHeight(qRound(iconHeight * ratio), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    label->setPixmap(pixmap);
    // Width goes back to logical pixels; a picture that fails to load leaves a 28 by 28 empty
    // label.
    const int width = pixmap.isNull() ? iconHeight : qRound(pixmap.width() / ratio);
    label->setFixedSize(width, iconHeight);
    return label;
}
