/*
 * Builds the about screen: an app bar whose back button pops the navigator, over a grey-green body
 * split two to one between a centred logo with description and version lines and a lower block of
 * credit lines. The logo follows the localization's locale name, and each text line carries its
 * own colour and pixel size in a per-label style sheet.
 */
#include "ui/start/about_screen.h"

#include "ui/theme/global_assets.h"
#include "ui/theme/global_colors.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Scales to logoHeight times the device pixel ratio and then tags the pixmap with that ratio, so
// at ratio 2 it holds twice logoHeight physical rows yet lays out at logoHeight; an unreadable
// file leaves the label empty but still logoHeight tall, so the layout does not shift.
QLabel *logo(const char *path, QWidget *parent)
{
    GlobalAssets::ensureLoaded();
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("aboutLogo"));
    label->setAlignment(Qt::AlignCenter);
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap(QString::fromLatin1(path));
    if (!pixmap.isNull()) {
        pixmap = pixmap.scaledToHeight(qRound(AboutScreen::logoHeight * ratio), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        label->setPixmap(pixmap);
    }
    label->setFixedHeight(AboutScreen::logoHeight);
    return label;
}

// The text is centred, `name` becomes the object name, and colour and font size go into this
// label's own style sheet.
QLabel *line(const QString &text, const char *name, int pixelSize, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(GlobalColors::css(colour)).arg(pixelSize));
    return label;
}

} // namespace

QLabel *AboutScreen::getLogoEnglish(QWidget *parent)
{
    return logo(GlobalAssets::logoEnglish, parent);
}

QLabel *AboutScreen::getLogoArabic(QWidget *parent)
{
    return logo(GlobalAssets::logoArabic, parent);
}

AboutScreen::AboutScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutScreen"));

    m_appBar = new AppBar(true, this);
    // Pops whatever screen is on top of the navigator's shared stack; when this is the only
    // screen, pop refuses and the back button does nothing.
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("aboutBody"));
    // Without this attribute a plain QWidget does not paint the style sheet's background colour.
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("QWidget#aboutBody { background-color: %1; }")
                            .arg(GlobalColors::css(GlobalColors::greyGreen)));

    auto *upper = new QVBoxLayout;
    upper->setSpacing(0);
    // Equal stretches above and below centre the logo and its two lines within the upper share.
    upper->addStretch(1);
    // Only a locale name of exactly "en" gets the English logo; every other name, whatever its
    // language, gets the Arabic one.
    upper->addWidget(AppLocalizations::of().localeName() == QLatin1String("en") ? getLogoEnglish(body)
                                                                                : getLogoArabic(body));
    upper->addWidget(line(tr("Simplified Billing App"),
                          "aboutDescription", 20, GlobalColors::accent, body));
    upper->addSpacing(5);
    upper->addWidget(line(tr("Version")
                              + QStringLiteral(": ") + _version,
                          "aboutVersion", 14, GlobalColors::accent, body));
    upper->addStretch(1);

    auto *lower = new QVBoxLayout;
    lower->setSpacing(0);
    lower->addSpacing(20);
    lower->addWidget(line(tr("Made by Kestrune Enterprises"),
                          "aboutCredit", 15, GlobalColors::textBg, body));
    lower->addWidget(line(QStringLiteral("support@kestrune.com"), "aboutContact", 15, GlobalColors::textBg, body));
    // The trailing stretch keeps the credit lines at the top of the lower third, 20 px under its
    // edge.
    lower->addStretch(1);

    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // Two thirds for the logo and its texts, one third for the credits.
    bodyLayout->addLayout(upper, 2);
    bodyLayout->addLayout(lower, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    // Stretch 1 gives the body every pixel below the app bar.
    layout->addWidget(body, 1);
}
