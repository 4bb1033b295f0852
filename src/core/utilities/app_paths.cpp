/*
 * Finds the data and Documents folders: a folder set by an override is given as it is, otherwise
 * it comes from the platform's standard writable locations. The overrides are process-wide texts
 * that the two setters replace.
 */
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
// An empty text means no override is set.
QString g_dataOverride;
QString g_documentsOverride;
} // namespace

void AppPaths::registerApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(organisationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
}

QString AppPaths::dataFolder()
{
    if (!g_dataOverride.isEmpty())
        return g_dataOverride;
    // Built from the generic folder so that the result does not depend on whether
    // registerApplication() ran first.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // For example, a base of "/home/u/.local/share" gives "/home/u/.local/share/Kestrune
    // Enterprises/Tindrel". cleanPath removes doubled and trailing slashes.
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(organisationName) + QLatin1Char('/')
                           + QLatin1String(applicationName));
}

QString AppPaths::documentsFolder()
{
    if (!g_documentsOverride.isEmpty())
        return g_documentsOverride;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void AppPaths::setDataFolderOverride(const QString &path)
{
    g_dataOverride = path;
}

void AppPaths::setDocumentsFolderOverride(const QString &path)
{
    g_documentsOverride = path;
}
