#pragma once

#include "core/backup/backup_manager.h"
#include "ui/widgets/dashboard_screen.h"

#include <QStringList>

class QToolButton;

// The settings dashboard, the body of the home screen's Settings tab: a grid
// of large round buttons, each opening one settings page over the home screen.
// Its app bar carries the manual backup of the data folder to the Documents
// folder and the restore from there, which an admin's password guards and
// which starts Tindrel again at the splash.
//
// The backup copies on the thread pool, so the screen stays alive while
// pictures are copied; the restore runs on this thread, so that nothing reads
// or writes the store while the data folder is exchanged. While either runs
// both buttons are off: a second press does nothing.
class SettingsScreen : public DashboardScreen {
    Q_OBJECT
public:
    // The dashboard's pages, in grid order.
    enum Page {
        usersPage = 0,
        businessPage = 1,
        printerPage = 2,
        aboutPage = 3
    };
    static constexpr int pageCount = 4;
    static constexpr int columns = Dashboard::columns;

    static constexpr int barButtonWidth = 50;
    static constexpr int barEndGap = 10;
    // After "Products" the toast is read before everything starts again.
    static constexpr int productsRestartDelayMs = 2000;

    explicit SettingsScreen(QWidget *parent = nullptr);

    // Each page is made anew at every tap. Only pages with a factory get an
    // item on the dashboard; Users, Business and About come with one.
    static void setPageFactory(int index, PageFactory factory);
    static PageFactory pageFactory(int index);

    // Says where a backup kept the copies that it moved aside, and why
    // (BackupManager::Outcome); nothing when none.
    static void showKeptAside(QWidget *anyWidget, const BackupManager::Outcome &done);

    QToolButton *backupButton() const { return m_backupButton; }
    QToolButton *restoreButton() const { return m_restoreButton; }

    void _initBackup();
    void _passwordDialog();

protected:
    void openPage(const PageFactory &make) override;

private:
    void _backup();
    void _initRestore();
    void _restore();
    void _restoreType();
    void _restoreProducts();
    void _setBusy(bool busy);
    void _showToastSuccess(const QString &text);
    void _showToastError(const QString &text);

    static void _startOver();

    QToolButton *m_backupButton = nullptr;
    QToolButton *m_restoreButton = nullptr;
    bool m_busy = false;
};
