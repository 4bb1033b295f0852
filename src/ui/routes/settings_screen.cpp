#include "routes/settings_screen.h"

#include "global/global_colors.h"
#include "l10n/app_localizations.h"
#include "routes/about_screen.h"
#include "routes/business_settings.h"
#include "utilities/my_navigator.h"
#include "widgets/app_bar.h"
#include "widgets/app_icons.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace {

std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> &pageFactories()
{
    static std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> factories = [] {
        std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> made;
        made[SettingsScreen::businessPage] = [] { return new BusinessSettings; };
        made[SettingsScreen::aboutPage] = [] { return new AboutScreen; };
        return made;
    }();
    return factories;
}

struct PageDescription {
    const char *objectName;
    QString english;
    QString arabic;
    AppIcon icon;
};

const std::array<PageDescription, SettingsScreen::pageCount> &pageDescriptions()
{
    static const std::array<PageDescription, SettingsScreen::pageCount> pages = {{
        {"usersButton", QStringLiteral("Users"), QStringLiteral("المستخدمين"), AppIcon::Person},
        {"businessButton", QStringLiteral("Business"), QStringLiteral("عمل"), AppIcon::Building},
        {"printerButton", QStringLiteral("Printer"), QStringLiteral("طابعة"), AppIcon::Printer},
        {"aboutButton", QStringLiteral("About"), QStringLiteral("عن"), AppIcon::Announcement},
    }};
    return pages;
}

constexpr int buttonSize = 70;
constexpr int iconSize = 32;

// Lays its items out in a fixed number of columns whose cells keep their
// ratio, so the grid grows and shrinks with the width.
class DashboardGrid : public QWidget {
public:
    explicit DashboardGrid(QWidget *parent = nullptr) : QWidget(parent) {}

    void addItem(QWidget *item)
    {
        item->setParent(this);
        m_items.append(item);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const int rows = int((m_items.size() + SettingsScreen::columns - 1) / SettingsScreen::columns);
        return rows * cellHeight(width);
    }

    QSize sizeHint() const override { return QSize(4 * 150, heightForWidth(4 * 150)); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeItems();
    }

private:
    static int cellWidth(int width) { return width / SettingsScreen::columns; }
    static int cellHeight(int width)
    {
        return cellWidth(width) * SettingsScreen::cellHeightRatio / SettingsScreen::cellWidthRatio;
    }

    void placeItems()
    {
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        // Columns run from the start edge: right to left in Arabic.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const int column = int(i % SettingsScreen::columns);
            const int row = int(i / SettingsScreen::columns);
            const int x = rtl ? width() - (column + 1) * w : column * w;
            m_items.at(i)->setGeometry(x, row * h, w, h);
        }
    }

    QList<QWidget *> m_items;
};

} // namespace

void SettingsScreen::setPageFactory(int index, PageFactory factory)
{
    if (index >= 0 && index < pageCount)
        pageFactories()[size_t(index)] = std::move(factory);
}

SettingsScreen::PageFactory SettingsScreen::pageFactory(int index)
{
    if (index < 0 || index >= pageCount)
        return {};
    return pageFactories()[size_t(index)];
}

SettingsScreen::SettingsScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsScreen"));

    m_appBar = new AppBar(false, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(_settingsDashboard(), 1);
}

QPushButton *SettingsScreen::itemButton(int index) const
{
    if (index < 0 || index >= pageCount)
        return nullptr;
    return findChild<QPushButton *>(QString::fromLatin1(pageDescriptions()[size_t(index)].objectName));
}

void SettingsScreen::_routeTo(int index)
{
    const PageFactory factory = pageFactory(index);
    if (!factory)
        return;
    if (QWidget *page = factory())
        MyNavigator::push(page);
}

QWidget *SettingsScreen::_title()
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("settingsTitleStrip"));
    strip->setFixedHeight(50);
    auto *title = new QLabel(AppLocalizations::pick(QStringLiteral("Settings"), QStringLiteral("إعدادات")), strip);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: bold;")
                             .arg(GlobalColors::css(GlobalColors::primary)));
    auto *line = new QFrame(strip);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: %1;").arg(GlobalColors::css(GlobalColors::lightGrey)));

    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title, 1);
    layout->addWidget(line);
    return strip;
}

QWidget *SettingsScreen::_settingsDashboard()
{
    auto *dashboard = new QWidget;
    dashboard->setObjectName(QStringLiteral("settingsDashboard"));
    dashboard->setAttribute(Qt::WA_StyledBackground);
    dashboard->setStyleSheet(QStringLiteral("QWidget#settingsDashboard, QWidget#settingsViewport,"
                                            " QWidget#settingsGrid { background-color: %1; }")
                                 .arg(GlobalColors::css(GlobalColors::lightGreen)));

    auto *grid = new DashboardGrid;
    grid->setObjectName(QStringLiteral("settingsGrid"));
    for (int i = 0; i < pageCount; ++i) {
        if (!pageFactory(i))
            continue;
        const PageDescription &page = pageDescriptions()[size_t(i)];
        grid->addItem(makeDashboardItem(i, AppLocalizations::pick(page.english, page.arabic), int(page.icon)));
    }

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setObjectName(QStringLiteral("settingsViewport"));
    scroll->setWidget(grid);
    // setWidget() gives the grid the window colour; the dashboard's own shows instead.
    grid->setAutoFillBackground(false);
    grid->setAttribute(Qt::WA_StyledBackground);

    auto *layout = new QVBoxLayout(dashboard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_title());
    layout->addSpacing(15);
    layout->addWidget(scroll, 1);
    return dashboard;
}

QWidget *SettingsScreen::makeDashboardItem(int index, const QString &label, int icon)
{
    const PageDescription &page = pageDescriptions()[size_t(index)];
    auto *item = new QWidget;
    item->setObjectName(QString::fromLatin1(page.objectName) + QStringLiteral("Item"));

    auto *button = new QPushButton(item);
    button->setObjectName(QString::fromLatin1(page.objectName));
    button->setFixedSize(buttonSize, buttonSize);
    button->setCursor(Qt::PointingHandCursor);
    // The same picture whatever state the button is in.
    const QPixmap picture = appPixmap(AppIcon(icon), GlobalColors::primary, iconSize, devicePixelRatioF());
    QIcon buttonIcon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        buttonIcon.addPixmap(picture, mode);
    button->setIcon(buttonIcon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAccessibleName(label);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: %2px; }"
                                         "QPushButton:hover { background-color: %3; }")
                              .arg(GlobalColors::css(GlobalColors::accent))
                              .arg(buttonSize / 2)
                              .arg(GlobalColors::css(GlobalColors::accent.lighter(108))));
    // Raised a little, pressed or not.
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 90));
    button->setGraphicsEffect(shadow);
    connect(button, &QPushButton::clicked, this, [this, index] { _routeTo(index); });

    auto *text = new QLabel(label, item);
    text->setObjectName(QString::fromLatin1(page.objectName) + QStringLiteral("Label"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(GlobalColors::css(GlobalColors::primary)));

    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(15);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return item;
}
