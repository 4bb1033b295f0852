#pragma once

// The real Tindrel executable, started offscreen on a home folder of its own.
// It finds its data where the program always looks (QStandardPaths): the data
// folder under XDG_DATA_HOME, the Documents folder under HOME. Nothing of the
// machine's own data is read or touched.

#include "core/models/party_models.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace AppLauncher {

inline QString executable()
{
    return QStringLiteral(TINDREL_EXECUTABLE);
}

class Home {
public:
    // False when the folder cannot be made. The Documents folder exists, as on
    // a desktop.
    bool open()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid() && QDir().mkpath(dataFolder()) && QDir().mkpath(path() + QStringLiteral("/Documents"));
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }
    QString dataFolder() const { return path() + QStringLiteral("/share/Kestrune Enterprises/Tindrel"); }
    QString storeFile() const { return dataFolder() + QStringLiteral("/tindrel_store.json"); }
    QString documentsCopy() const { return path() + QStringLiteral("/Documents/Tindrel"); }
    QString lockFile() const { return dataFolder() + QStringLiteral("/tindrel.lock"); }

    // Copies started from now on show their window on X display `display`
    // (see support/x_display.h) rather than offscreen.
    void showOn(const QString &display) { m_display = display; }

    // Starts one copy of Tindrel in `language` ("en" or "ar"). `asChild` runs
    // in the child before the program does (to drop privileges, say).
    void start(QProcess &process, const QString &language = QStringLiteral("en"),
               const std::function<void()> &asChild = {}) const
    {
        start(process, environment(language), asChild);
    }

    // The same with an environment of the caller's, made from environment().
    void start(QProcess &process, const QProcessEnvironment &env, const std::function<void()> &asChild = {}) const
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(path());
        if (asChild)
            process.setChildProcessModifier(asChild);
        process.start(executable(), {});
    }

    // What the program is started with: this home, offscreen, in `language`.
    QProcessEnvironment environment(const QString &language = QStringLiteral("en")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/share"));
        // No user-dirs.dirs: the Documents folder is $HOME/Documents.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/config"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!m_display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), m_display);
            env.remove(QStringLiteral("XAUTHORITY"));
        }
        env.insert(QStringLiteral("LANGUAGE"), language);
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        return env;
    }

    // The process id the lock file names; 0 when there is none.
    qint64 lockHolder() const
    {
        QFile lock(lockFile());
        if (!lock.open(QIODevice::ReadOnly))
            return 0;
        return lock.readLine().trimmed().toLongLong();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_display;
};

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A shop that is set up and has one user: a start ends at the login, and
// writes nothing on the way. `extra` members are added to the file.
inline QByteArray setUpStore(const QJsonObject &extra = {})
{
    UserListModel amy;
    amy.name = QStringLiteral("AMY");
    amy.username = QStringLiteral("amy");
    amy.password = QStringLiteral("pw");
    amy.role = QStringLiteral("Admin");
    amy.status = QStringLiteral("Active");
    QJsonObject file = extra;
    file.insert(QStringLiteral("tindrel.first_run_completed"), true);
    // Marked as the set-up marks a store, so that the start has nothing to write.
    if (!file.contains(QStringLiteral("tindrel.store_history")))
        file.insert(QStringLiteral("tindrel.store_history"), QStringLiteral("0a11ce5e7a11ce5e0a11ce5e7a11ce5e"));
    file.insert(QStringLiteral("tindrel.country_code"), QStringLiteral("966"));
    file.insert(QStringLiteral("tindrel.invoice_number"), QStringLiteral("7"));
    file.insert(QStringLiteral("tindrel.users"), UserListModel::listToText({amy}));
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

// Ends a copy that is still running: it has no way out without a window.
inline void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace AppLauncher
