#include "ui/theme/global_assets.h"

#include "core/utilities/debug_log.h"

#include <QFontDatabase>
#include <QString>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// must be called from the global one.
static void initAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

void GlobalAssets::ensureLoaded()
{
    static const bool loaded = [] {
        initAssetResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

int GlobalAssets::loadFonts()
{
    static const int loaded = [] {
        ensureLoaded();
        const char *files[] = {
            ":/assets/fonts/NotoSans-Regular.ttf",
            ":/assets/fonts/NotoSans-Bold.ttf",
            ":/assets/fonts/NotoSansArabicUI-Regular.ttf",
            ":/assets/fonts/NotoSansArabicUI-Bold.ttf",
        };
        int count = 0;
        for (const char *file : files) {
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0)
                ++count;
            else
                DebugLog::write(QStringLiteral("loadFonts error: cannot load ") + QString::fromLatin1(file));
        }
        return count;
    }();
    return loaded;
}
