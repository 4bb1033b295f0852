#include "core/backup/manual_backup.h"

#include "core/backup/backup_manager.h"
#include "core/backup/replaced_copy.h"
#include "core/backup/store_history.h"
#include "core/global/global_values.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/home_loaders.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/process_memory.h"
#include "core/utilities/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString backupCallError(const char *what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

Status loggedFailure(const QString &operation, const Status &status)
{
    DebugLog::write(operation + QStringLiteral(" error: ") + status.error());
    return status;
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The store file of a folder, read without following a link: a backup whose
// store is a link would bring back a file from outside it.
Status checkStoreFileIn(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(SharedPreferencesHelper::storeFileName);
    Result<std::optional<QByteArray>> read = RegularFile::read(path, RegularFile::Links::Refuse);
    if (!read)
        return Status::failure(read.error());
    if (!read->has_value())
        return Status::failure(backupCallError("cannot read", path, ENOENT));
    QByteArray &bytes = **read;
    // An empty file parses as an empty store, which is no backup of anything.
    const bool store = !bytes.isEmpty() && StoreDocument::check(bytes);
    ProcessMemory::release(bytes);
    if (!store)
        return Status::failure(path + QStringLiteral(" is not a store file"));
    return {};
}

// Whether folder holds anything worth keeping: the lock alone is not data.
bool holdsData(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name != QLatin1String(RunningCopyLock::fileName))
            return true;
    }
    return false;
}

// Removes the folder of one of the restore's own names. A link or file by
// that name goes itself: nothing is followed out of it.
bool removeFolder(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(QFile::encodeName(path).constData()) == 0;
    // removeRecursively deletes links themselves, never what they point to.
    return QDir(path).removeRecursively();
}

void syncFolderQuietly(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Trades the names of two folders in one step, so that no moment exists when
// the data folder is missing or half of each.
Status exchangeFolders(const QString &a, const QString &b)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                    RENAME_EXCHANGE)
        != 0)
        return Status::failure(backupCallError("cannot exchange with", b, errno));
    syncFolderQuietly(QFileInfo(b).absolutePath());
    return {};
}

// The lock is held through its open file, so a second name of the same file
// in the new folder keeps this copy the owner once the folders are exchanged.
Status linkLock(const QString &dataFolder, const QString &swapFolder)
{
    const QString lock = dataFolder + QLatin1Char('/') + QLatin1String(RunningCopyLock::fileName);
    struct stat st {};
    if (::lstat(QFile::encodeName(lock).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const QString second = swapFolder + QLatin1Char('/') + QLatin1String(RunningCopyLock::fileName);
    if (::link(QFile::encodeName(lock).constData(), QFile::encodeName(second).constData()) != 0)
        return Status::failure(backupCallError("cannot keep the lock in", swapFolder, errno));
    return {};
}

QString resolved(const QString &path)
{
    return QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).canonicalFilePath();
}

// The same for a folder that may be missing: resolved through its parent.
QString resolvedEvenIfMissing(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = resolved(info.absolutePath());
    return parent.isEmpty() ? QString() : parent + QLatin1Char('/') + info.fileName();
}

Status restoreLocked(const QString &backupFolder, const QString &dataFolder, const QDateTime &now)
{
    const QString from = resolved(backupFolder);
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return Status::failure(backupFolder + QStringLiteral(" is not a folder"));
    if (const Status store = checkStoreFileIn(from); !store)
        return store;
    if (!QFileInfo(dataFolder).isDir() && !QDir().mkpath(dataFolder))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(dataFolder));
    const QString to = resolved(dataFolder);
    const QString swap = ManualBackup::swapFolderPath(to);
    const QString building = ManualBackup::keptCopyBuildPath(from);
    if (to.isEmpty() || isSameOrBelow(from, to) || isSameOrBelow(to, from) || isSameOrBelow(from, swap)
        || isSameOrBelow(to, building))
        return Status::failure(QStringLiteral("%1 and %2 lie inside one another").arg(backupFolder, dataFolder));

    // The current data is copied beside the backup under a name of its own,
    // and takes its replaced- name only once whole: a stopped restore leaves
    // a named copy whole or none, and the next start removes the unnamed one.
    QString kept;
    // While the data folder is as it was, the copy kept of it is one too many.
    // A named copy first loses its name, so that it never lies half removed.
    auto dropKept = [&building, &kept] {
        if (kept.isEmpty()
            || ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(building).constData()) == 0)
            removeFolder(building);
    };
    auto giveUp = [&swap, &dropKept](const Status &status) {
        removeFolder(swap);
        dropKept();
        return status;
    };

    // Left by a restore that was stopped: a part of a backup, the replaced
    // data or a part of its copy.
    if (!removeFolder(swap) || !removeFolder(building))
        return giveUp(Status::failure(QStringLiteral("cannot remove %1 or %2").arg(swap, building)));
    const bool keep = holdsData(to);
    if (keep) {
        if (const Status copied = folderBackupToDocumentDirectory(to, building); !copied)
            return giveUp(copied);
        syncFolderQuietly(building);
    }
    if (const Status copied = folderBackupToDocumentDirectory(from, swap); !copied)
        return giveUp(copied);
    // What was copied is checked again: the backup may have changed meanwhile.
    if (const Status store = checkStoreFileIn(swap); !store)
        return giveUp(store);
    if (const Status linked = linkLock(to, swap); !linked)
        return giveUp(linked);
    if (keep) {
        const Result<QString> named = ReplacedCopy::name(building, from, now);
        if (!named)
            return giveUp(Status::of(named));
        kept = named.value();
    }
    if (const Status swapped = exchangeFolders(swap, to); !swapped)
        return giveUp(swapped);

    SharedPreferencesHelper::discardLoaded();
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded) {
        // The old folder was kept for this: it goes back, and so does its store.
        const Status back = exchangeFolders(swap, to);
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        if (back)
            return giveUp(loaded);
        return loaded;
    }
    // The replaced data is kept beside the backup already.
    removeFolder(swap);
    DebugLog::write(QStringLiteral("Directory copied successfully!"));
    return {};
}

} // namespace

BackupManager::Outcome ManualBackup::backupInto(const QString &source, const QString &target, const QDateTime &now)
{
    QMutexLocker locker(&BackupManager::_lock());
    BackupManager::Outcome outcome;
    auto failed = [&outcome](const Status &status) {
        outcome.status = loggedFailure(QStringLiteral("backup"), status);
        return outcome;
    };
    const QString parent = QFileInfo(QDir::cleanPath(QDir(target).absolutePath())).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return failed(Status::failure(QStringLiteral("cannot create the folder %1").arg(parent)));
    const QString store = source + QLatin1Char('/') + QLatin1String(SharedPreferencesHelper::storeFileName);
    if (QFileInfo::exists(store) || QFileInfo(store).isSymLink()) {
        if (const Status readable = checkStoreFileIn(source); !readable)
            return failed(readable);
        if (QDir(source) == QDir(AppPaths::dataFolder())) {
            if (const Status marked = StoreHistory::markBeforeBackup(); !marked)
                return failed(marked);
        }
    }
    const StoreHistory::Copy ours = StoreHistory::read(store, StoreHistory::Detail::WithData);
    if (const Status kept = BackupManager::keepDocumentsCopyOfAnotherHistory(target, ours, now, outcome); !kept)
        return failed(kept);
    if (const Status mirrored = folderBackupToDocumentDirectory(source, target); !mirrored)
        return failed(mirrored);
    return outcome;
}

Status ManualBackup::backup(const QString &source, const QString &target)
{
    return backupInto(source, target, QDateTime::currentDateTime()).status;
}

BackupManager::Outcome ManualBackup::backupIntoDocuments(const QDateTime &now)
{
    const QString target = BackupManager::documentsCopyPath();
    if (target.isEmpty()) {
        BackupManager::Outcome none;
        none.status =
            loggedFailure(QStringLiteral("backup"), Status::failure(QStringLiteral("there is no Documents folder")));
        return none;
    }
    return backupInto(AppPaths::dataFolder(), target, now);
}

Status ManualBackup::backupToDocuments()
{
    return backupIntoDocuments(QDateTime::currentDateTime()).status;
}

QFuture<BackupManager::Outcome> ManualBackup::backupToDocumentsAsync()
{
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [] { return backupIntoDocuments(QDateTime::currentDateTime()); });
}

QString ManualBackup::swapFolderPath(const QString &dataFolder)
{
    return QDir::cleanPath(dataFolder) + QStringLiteral(".restore-swap");
}

QString ManualBackup::keptCopyBuildPath(const QString &backupFolder)
{
    return QDir::cleanPath(backupFolder) + QStringLiteral(".restore-keep");
}

int ManualBackup::removeLeftoversOfARestore(const QString &dataFolder, const QString &backupFolder)
{
    int removed = 0;
    auto removeLeft = [&removed](const QString &path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return;
        if (removeFolder(path))
            ++removed;
        else
            DebugLog::write(QStringLiteral("removeLeftoversOfARestore error: cannot remove ") + path);
    };
    const QString data = resolvedEvenIfMissing(dataFolder);
    if (!data.isEmpty())
        removeLeft(swapFolderPath(data));
    const QString backup = backupFolder.isEmpty() ? QString() : resolvedEvenIfMissing(backupFolder);
    if (backup.isEmpty())
        return removed;
    removeLeft(keptCopyBuildPath(backup));
    // Unfinished writes of files kept beside the backup (the store before
    // "Products" resets it); only names that start with the backup's own.
    const QFileInfo info(backup);
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList beside =
        QDir(info.absolutePath())
            .entryList({prefix + QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : beside) {
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        struct stat st {};
        if (isUnfinishedWrite(name) && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
            removeLeft(path);
    }
    return removed;
}

Status ManualBackup::restoreStore(const QString &backupFolder, const QString &dataFolder, const QDateTime &now)
{
    {
        QMutexLocker locker(&BackupManager::_lock());
        if (const Status restored = restoreLocked(backupFolder, dataFolder, now); !restored)
            return loggedFailure(QStringLiteral("restore"), restored);
    }
    // As after a start's load, here off the window's thread: the home
    // screen's lists decoded and the lists a sale writes checked, so that
    // neither the next home screen nor the first sale reads them whole.
    HomeLoaders::decodeAhead();
    CompleteSale::checkStoredListsAhead();
    return {};
}

Status ManualBackup::restoreStoreFromDocuments(const QDateTime &now)
{
    const QString backupFolder = BackupManager::documentsCopyPath();
    if (backupFolder.isEmpty())
        return loggedFailure(QStringLiteral("restore"),
                             Status::failure(QStringLiteral("there is no Documents folder")));
    return restoreStore(backupFolder, AppPaths::dataFolder(), now);
}

void ManualBackup::forgetUsers()
{
    appData().lists.users.clear();
    appData().lists.filteredUsers.clear();
    appData().lists.notifyChanged();
}

Status ManualBackup::restore(const QString &backupFolder, const QString &dataFolder, const QDateTime &now)
{
    const Status restored = restoreStore(backupFolder, dataFolder, now);
    if (restored)
        forgetUsers();
    return restored;
}

Status ManualBackup::restoreFromDocuments(const QDateTime &now)
{
    const Status restored = restoreStoreFromDocuments(now);
    if (restored)
        forgetUsers();
    return restored;
}

Status ManualBackup::keepStoreBeforeReset(const QString &backupFolder, const QDateTime &now)
{
    QFile store(SharedPreferencesHelper::storeFilePath());
    if (!store.open(QIODevice::ReadOnly))
        return loggedFailure(QStringLiteral("keepStoreBeforeReset"),
                             Status::failure(QStringLiteral("cannot read %1").arg(store.fileName())));
    const QByteArray bytes = store.readAll();
    // Named as the copies a backup keeps aside are: whatever has a name, a
    // link that leads nowhere too, keeps it.
    const QString path = ReplacedCopy::firstFreeName(QDir::cleanPath(backupFolder) + QStringLiteral(".before-products-")
                                                         + ReplacedCopy::dateStamp(now),
                                                     QStringLiteral(".json"));
    if (const Status written = writeFileAtomically(path, bytes); !written)
        return loggedFailure(QStringLiteral("keepStoreBeforeReset"), written);
    return {};
}

Status ManualBackup::clearStoredPreviousData()
{
    using Change = SharedPreferencesHelper::Change;
    const auto text = [](const char *key, const QString &value) {
        return Change{QString::fromLatin1(key), StoreValue(value)};
    };
    const QString empty;
    // The receipt printer is looked up again by name; without one stored the
    // next start chooses none rather than the first printer listed.
    const QList<Change> changes{
        text(StoreKeys::businessName, empty),
        text(StoreKeys::businessType, empty),
        text(StoreKeys::businessAddress, empty),
        text(StoreKeys::contactNumber, empty),
        text(StoreKeys::businessEmail, empty),
        text(StoreKeys::businessWebsite, empty),
        text(StoreKeys::businessTaxNumber, empty),
        StoreKeys::countryCode.defaultChange(),
        StoreKeys::invoiceNumber.defaultChange(),
        text(StoreKeys::sales, empty),
        text(StoreKeys::users, empty),
        text(StoreKeys::salesReturn, empty),
        text(StoreKeys::purchase, empty),
        text(StoreKeys::purchaseReturn, empty),
        text(StoreKeys::customers, empty),
        text(StoreKeys::suppliers, empty),
        StoreKeys::printerIndex.removal(),
        StoreKeys::printerName.removal(),
        StoreKeys::printer80mm.removal(),
    };
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return loggedFailure(QStringLiteral("_clearPreviousData"), written);
    return {};
}

Status ManualBackup::_clearPreviousData()
{
    const Status cleared = clearStoredPreviousData();
    if (cleared)
        forgetPreviousData();
    return cleared;
}

void ManualBackup::forgetPreviousData()
{
    AppData &d = appData();
    BusinessFields &b = d.business;
    for (QString *field : {&b.businessName, &b.businessType, &b.businessAddress, &b.contactNumber, &b.businessEmail,
                           &b.businessWebsite, &b.businessTaxNumber, &b.countryCode, &b.invoiceNumber})
        field->clear();
    b.taxInclusivePrice = true;

    SaleFields &s = d.sale;
    for (QString *field : {&s.unknownBarcode, &s.selectedCustomerName, &s.selectedCustomerContact,
                           &s.selectedCustomerAddress, &s.selectedCustomerTaxNo, &s.salesId})
        field->clear();
    s.lastPrintAvailable = false;
    s.productsReloaded = false;
    s.thirdPartyInvoice = false;
    s.globalSalesAmount = s.globalSalesAmountWithTax = s.globalSalesQuantity = s.globalDiscountAmount = 0.0;
    s.lastPrint.clear();
    s.cartList.clear();

    PurchaseFields &p = d.purchase;
    for (QString *field :
         {&p.purchaseId, &p.purchaseDate, &p.purchaseInvoiceNo, &p.purchaseSupplierName, &p.purchaseSupplierVat})
        field->clear();
    p.globalPurchaseAmount = p.globalPurchaseAmountWithTax = p.globalPurchaseQuantity = 0.0;
    p.purchaseCartList.clear();

    d.session.firstRun = false;

    CatalogueFields &c = d.catalogue;
    c.products.clear();
    c.filteredProducts.clear();
    c.drawerProducts.clear();
    c.categories.clear();
    c.filteredCategories.clear();

    // The users go too: the splash keeps the users in memory when none are
    // stored, and would then ask for the login of users that no longer exist.
    RecordListFields &l = d.lists;
    l.sales.clear();
    l.selectedSales.clear();
    l.salesReturns.clear();
    l.filteredSales.clear();
    l.filteredSalesReturns.clear();
    l.purchases.clear();
    l.selectedPurchases.clear();
    l.purchaseReturns.clear();
    l.filteredPurchaseReturns.clear();
    l.filteredPurchases.clear();
    l.customers.clear();
    l.filteredCustomers.clear();
    l.suppliers.clear();
    l.filteredSuppliers.clear();
    l.users.clear();
    l.filteredUsers.clear();

    for (AppDataArea *area : d.areas())
        area->notifyChanged();
}
