#pragma once

// What the tests of the record lists on the More dashboard do on their
// screens and read back from the store: the answers to a question, a tap on a
// row header, the stored texts and stock, and the tidying after each case.

#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/start/home_screen.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/data_table_header.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace RecordListFixtures {

// Answers the open question; what YES starts off the window's thread (a
// return, a clear) is waited for.
inline void answer(bool yes)
{
    QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
    ConfirmDialog *dialog = UiFixtures::modal<ConfirmDialog>();
    QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
    StoreJob::waitForAll();
    QTRY_VERIFY(!UiFixtures::modal<ConfirmDialog>());
}

// A tap on a row header, as a finger lets go at once.
inline void tapRowHeader(DataTable *table, int row)
{
    QWidget *viewport = table->rowHeaders()->viewport();
    const QPoint at(viewport->width() / 2, table->rowHeaders()->sectionViewportPosition(row) + 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at, 20);
}

// "" for an absent key.
inline QString stored(const char *key)
{
    return SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
}

// -1 for an unknown barcode.
inline double storedStock(const QString &barcode)
{
    const QList<ProductsModel> products = ProductsModel::listFromText(stored("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return -1;
}

// After each case: no toast, question or window left, the background work
// ended, no page or tab set up, the data folder gone and AppData as at start.
inline void closeEverything(std::unique_ptr<MainWindow> &window, UiFixtures::DataFolder &data)
{
    Toast::dismiss();
    UiFixtures::closeModals();
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < MoreScreen::pageCount; ++i)
        MoreScreen::setPageFactory(i, {});
    for (int i = 0; i < HomeScreen::tabCount; ++i)
        HomeScreen::setTabFactory(i, {});
    data.close();
    appData().resetToDefaults();
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace RecordListFixtures
