#pragma once

// A store of its own for every test: an empty data folder the store points at,
// with nothing loaded from an earlier case, and a Documents folder of its own
// for the backups that mirror it.

#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace StoreFixture {

class TempStore {
public:
    // False when the folders cannot be made.
    bool open()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_documents = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !m_documents->isValid())
            return false;
        AppPaths::setDataFolderOverride(m_dir->path());
        AppPaths::setDocumentsFolderOverride(m_documents->path());
        SharedPreferencesHelper::discardLoaded();
        return true;
    }

    // Removes the folders; the overrides stay until the next open.
    void remove()
    {
        m_dir.reset();
        m_documents.reset();
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_documents;
};

// The store file as it is on disk: shows whether anything was written.
inline QByteArray fileBytes()
{
    QFile f(SharedPreferencesHelper::storeFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool storeProducts(const QList<ProductsModel> &records)
{
    return SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok();
}

} // namespace StoreFixture
