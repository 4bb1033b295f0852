/*
 * Builds the about page: an app bar whose back button pops the navigator, above a styled body. The
 * body's upper two-thirds hold the logo for the current language, the description and the version
 * line. The lower third holds the credit lines. logo and line are small helpers that create the
 * centred labels.
 */
#include "ui/settings/about_screen.h"

#include "ui/l10n/app_localizations.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/start_styles.h"
#include "ui/widgets/app_bar.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel *logo(const char *path, QWidget *parent)
{
    // The assets are made ready before the path is read. A null pixmap leaves the label empty but
    // still at logo height.
    GlobalAssets::ensureLoaded();
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("aboutLogo"));
    label->setAlignment(Qt::AlignCenter);
    // The pixmap is scaled to logoHeight times the ratio in device pixels, then tagged with that
    // ratio so it draws logoHeight logical pixels tall. If logoHeight were 100 at ratio 2, the
    // pixmap would be 200 px tall.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap(QString::fromLatin1(path));
    if (!pixmap.isNull()) {
        pixmap = pixmap.scaledToHeight(qRound(AboutScreen::logoHeight * ratio), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        label->setPixmap(pixmap);
    }
    // The fixed height keeps the layout the same even when the image did not load.
    label->setFixedHeight(AboutScreen::logoHeight);
    return label;
}

QLabel *line(const QString &text, const char *name, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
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
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("aboutBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(Theme::Start::aboutBody());

    auto *upper = new QVBoxLayout;
    upper->setSpacing(0);
    upper->addStretch(1);
    // The Arabic logo is used when the app's language is Arabic, and the English logo otherwise.
    upper->addWidget(AppLocalizations::isArabic() ? getLogoArabic(body) : getLogoEnglish(body));
    upper->addWidget(line(tr("Simplified Billing App"), "aboutDescription", Theme::Start::aboutDescription(), body));
    upper->addSpacing(5);
    upper->addWidget(
        line(tr("Version") + QStringLiteral(": ") + _version, "aboutVersion", Theme::Start::aboutVersion(), body));
    upper->addStretch(1);

    auto *lower = new QVBoxLayout;
    lower->setSpacing(0);
    lower->addSpacing(20);
    // The credit and contact lines share one style.
    lower->addWidget(line(tr("Made by Kestrune Enterprises"), "aboutCredit", Theme::Start::aboutCredit(), body));
    lower->addWidget(line(QStringLiteral("support@kestrune.com"), "aboutContact", Theme::Start::aboutCredit(), body));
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
    // The body takes all the height left under the app bar.
    layout->addWidget(body, 1);
}
