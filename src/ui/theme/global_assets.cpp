#include "ui/theme/global_assets.h"

#include "core/utilities/debug_log.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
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
            // Given as the bytes the program already holds (stored uncompressed),
            // so neither the font database nor the glyph engine reads its own copy.
            const QResource resource(QString::fromLatin1(file));
            const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                                        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                                  qsizetype(resource.size()))
                                        : resource.uncompressedData();
            if (QFontDatabase::addApplicationFontFromData(data) >= 0)
                ++count;
            else
                DebugLog::write(QStringLiteral("loadFonts error: cannot load ") + QString::fromLatin1(file));
        }
        return count;
    }();
    return loaded;
}
