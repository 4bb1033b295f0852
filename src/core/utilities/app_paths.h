#pragma once

#include <QString>

// Where Tindrel keeps its data on this machine. Both the store and the backups
// ask here, so they can never disagree about the folder.
namespace AppPaths {
inline constexpr const char *organisationName = "Kestrune Enterprises";
inline constexpr const char *applicationName = "Tindrel";

// Sets the organisation and application names that the per-user folders are built from.
void registerApplication();

// The per-user application data folder: <data home>/Kestrune Enterprises/Tindrel.
QString dataFolder();
// The user's Documents folder.
QString documentsFolder();

// Tests point the two folders somewhere temporary; an empty text clears the override.
void setDataFolderOverride(const QString &path);
void setDocumentsFolderOverride(const QString &path);
} // namespace AppPaths
