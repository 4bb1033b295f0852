/*
 * Drives the category list, add and edit screens through the real main window and navigator, and
 * checks each one against what the preferences store holds under the categories key. Each test
 * starts from an empty temporary data folder, a fresh window and a placeholder product form at the
 * bottom of the navigator stack, so the list is always pushed on top of that form. The
 * anonymous-namespace helpers turn a compact "code:name,..." text into stored text and back, so a
 * test can state the store's contents and the table's rows as short strings. The private helpers
 * open the list, then the add or edit form, by clicking the same buttons and row headers a user
 * would, and they finish navigator animations before reading the current screen.
 */
#include "core/catalogue/category_ops.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/catalogue/add_category.h"
#include "ui/catalogue/category_screen.h"
#include "ui/catalogue/edit_category.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Categories = QList<ProductCategoryModel>;

// Splits on commas, then on the first colon only, so a name may hold colons and spaces but no
// commas. An empty text returns an empty list, because splitting "" would give one empty part and
// so one blank category.
Categories cats(const QString &listed)
{
    Categories list;
    if (listed.isEmpty())
        return list;
    for (const QString &part : listed.split(QLatin1Char(','))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        ProductCategoryModel c;
        c.categoryCode = part.left(colon).toLongLong();
        c.categoryName = part.mid(colon + 1);
        list.append(c);
    }
    return list;
}

// "code:name,..." of the stored list, "<absent>", or "<raw>" and the text.
QString stored()
{
    // The outer result fails when the store cannot be read, and the inner optional is empty when
    // the key is absent. The two "<...>" answers keep these cases apart from a stored empty list,
    // which joins to "".
    const auto raw = SharedPreferencesHelper::getString(StoreKeys::categories);
    if (!raw)
        return QStringLiteral("<store failed>");
    if (!raw->has_value())
        return QStringLiteral("<absent>");
    // When the parser refuses the text, the exact text comes back behind "<raw>", so a test can
    // prove that a refused list was left byte for byte as it was.
    const auto list = ProductCategoryModel::listFromText(*raw);
    if (!list)
        return QStringLiteral("<raw>") + **raw;
    QStringList parts;
    for (const ProductCategoryModel &c : *list)
        parts.append(QString::number(c.categoryCode) + QLatin1Char(':') + c.categoryName);
    return parts.join(QLatin1Char(','));
}

// "<raw>" text is written verbatim after mid(5) drops the five-character marker, which plants text
// the parser will refuse. Any other text goes through cats and listToText, so it is stored in the
// same form the screens write.
void store(const QString &listed)
{
    const QString text =
        listed.startsWith(QLatin1String("<raw>")) ? listed.mid(5) : ProductCategoryModel::listToText(cats(listed));
    QVERIFY(SharedPreferencesHelper::setString(StoreKeys::categories, text).ok());
}

// The rows of a table, one "cell|cell" per row, joined by ",".
QString rows(DataTable *table)
{
    // Reads only the first two columns through the display role. An empty table gives "", which is
    // what the "names only" search row expects.
    QAbstractItemModel *m = table->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.append(m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString());
    return out.join(QLatin1Char(','));
}

// Returns empty when no toast exists, so comparing with QString() asserts that nothing was said.
QString toastText()
{
    QLabel *toast = Toast::current();
    return toast ? toast->text() : QString();
}

} // namespace

class TestCategoryScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole class. The printing seam points at a member, so the fake service
    // outlives every test.
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    // The data folder override is set before the loaded preferences are discarded, so the next
    // read comes from the empty temporary folder. Global values are reset before the window is
    // built, so it starts from defaults.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        AppPaths::setDataFolderOverride(m_folder->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Stands for the product form, the list's only way in.
        auto *productForm = new QWidget;
        productForm->setObjectName(QStringLiteral("productForm"));
        // The form becomes the only screen, so the list opens as the second screen and popping it
        // comes back here.
        QVERIFY(MyNavigator::replaceAll(productForm));
    }

    // Reloads English because textsFollowTheLanguage switches to Arabic. Cached preferences are
    // dropped before the override is cleared and the folder is deleted, so nothing read from this
    // test's folder reaches the next test.
    void cleanup()
    {
        AppLocalizations::load(QStringLiteral("en"));
        Toast::dismiss();
        MyNavigator::finishAnimations();
        m_window.reset();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_folder.reset();
    }

    // The store holds 10, 2, 1. The table sorts the codes as numbers, so 10 comes after 2, where
    // text order would put it first.
    void listShowsStoredCategoriesInCodeOrder()
    {
        store(QStringLiteral("10:TEN,2:TWO,1:ONE"));
        CategoryScreen *screen = openList();
        DataTable *table = screen->table();
        QCOMPARE(rows(table), QStringLiteral("1|ONE,2|TWO,10|TEN"));
        QAbstractItemModel *m = table->model();
        // Row headers count the rows from 1 and do not show the codes: the third row shows "3" for
        // code 10.
        QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(m->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODE \nرمز الفئة"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CATEGORY \nفئة"));
        QCOMPARE(table->cornerText(), QStringLiteral("SL#\nرقم الأمر"));
        QCOMPARE(table->columnWidth(0), 110);
        // The names take the width the codes leave.
        QCOMPARE(table->columnWidth(1), table->viewport()->width() - 110);
        QCOMPARE(table->horizontalHeader()->height(), 50);
        QCOMPARE(table->verticalHeader()->width(), 80);
        QCOMPARE(table->verticalHeader()->sectionSize(0), 50);
        // With no search text, the filtered list is the whole list.
        QCOMPARE(appData().catalogue.filteredCategories, appData().catalogue.categories);
        QCOMPARE(appData().catalogue.categories.size(), 3);
    }

    void nothingStoredAndNothingShownStillAdds()
    {
        CategoryScreen *screen = openList();
        QCOMPARE(screen->table()->model()->rowCount(), 0);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *form = qobject_cast<AddCategory *>(MyNavigator::current());
        QVERIFY(form);
        // With nothing stored, the offer is the highest code of none plus one, which is 1.
        QCOMPARE(form->codeField()->text(), QStringLiteral("1"));
    }

    // Each row types a query and lists the rows left. Code 20 is left out for "2" although it
    // contains that digit, so a code has to equal the query, while a name only has to contain it
    // (SNACKS 2 brings in code 12).
    void searchFiltersTheShownRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a digit: the code and names holding it") << "2"
                                                                << "2|FOOD,12|SNACKS 2";
        QTest::newRow("letters in any case") << "dr"
                                             << "1|DRINKS,20|Dried Fruit";
        // A query mixing digits and letters is matched against names only, and no name contains
        // "2a".
        QTest::newRow("digits and letters: names only") << "2a"
                                                        << "";
    }
    void searchFiltersTheShownRows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        store(QStringLiteral("20:Dried Fruit,1:DRINKS,2:FOOD,12:SNACKS 2"));
        CategoryScreen *screen = openList();
        QTest::keyClicks(screen->searchField(), typed);
        QCOMPARE(rows(screen->table()), shown);

        // Deleting the text back to empty shows every category again.
        for (qsizetype i = 0; i < typed.size(); ++i)
            QTest::keyClick(screen->searchField(), Qt::Key_Backspace);
        // Code order again, 1, 2, 12, 20, and not the stored order.
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS,2|FOOD,12|SNACKS 2,20|Dried Fruit"));
    }

    void cancelEmptiesTheFieldButKeepsTheRows()
    {
        store(QStringLiteral("1:DRINKS,2:FOOD,3:DRY GOODS"));
        CategoryScreen *screen = openList();
        QTest::keyClicks(screen->searchField(), QStringLiteral("dr"));
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS,3|DRY GOODS"));

        // The field is cleared later, hence the QTRY, and the rows filtered by "dr" stay shown
        // while the field loses focus.
        cancelAction(screen)->trigger();
        QTRY_COMPARE(screen->searchField()->text(), QString());
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS,3|DRY GOODS"));
        QVERIFY(!screen->searchField()->hasFocus());
    }

    void aSaveShowsEveryCategoryAndLeavesTheSearchText()
    {
        store(QStringLiteral("1:DRINKS,2:FOOD"));
        CategoryScreen *screen = openList();
        QTest::keyClicks(screen->searchField(), QStringLiteral("dr"));
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS"));

        AddCategory *form = openAdd(screen);
        form->codeField()->setText(QStringLiteral("0"));
        QTest::keyClicks(form->nameField(), QStringLiteral("dry goods"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("NEW CATEGORY ADDED"));
        // A save shows every row, including FOOD, which does not match "dr". Code 0 sorts first,
        // and the name was stored in upper case.
        QCOMPARE(rows(screen->table()), QStringLiteral("0|DRY GOODS,1|DRINKS,2|FOOD"));
        QCOMPARE(screen->searchField()->text(), QStringLiteral("dr"));

        // The cancel button narrows to the text still in the field, then empties it.
        cancelAction(screen)->trigger();
        QCOMPARE(rows(screen->table()), QStringLiteral("0|DRY GOODS,1|DRINKS"));
        QTRY_COMPARE(screen->searchField()->text(), QString());
    }

    void searchTakesAtMost45Characters()
    {
        CategoryScreen *screen = openList();
        // One character more than the limit is typed, so the limit is shown to cut the text.
        QTest::keyClicks(screen->searchField(), QString(46, QLatin1Char('x')));
        QCOMPARE(screen->searchField()->text().size(), 45);
    }

    void tappingARowHeaderOpensTheShownRow()
    {
        store(QStringLiteral("1:DRINKS,2:FOOD,3:DRY GOODS,4:BREAD"));
        CategoryScreen *screen = openList();
        // "d" matches all four names. Adding "r" leaves codes 1 and 3, so the shown row 1 is code
        // 3, while stored row 1 would be code 2.
        QTest::keyClicks(screen->searchField(), QStringLiteral("d"));
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS,2|FOOD,3|DRY GOODS,4|BREAD"));
        QTest::keyClicks(screen->searchField(), QStringLiteral("r"));
        QCOMPARE(rows(screen->table()), QStringLiteral("1|DRINKS,3|DRY GOODS"));

        // A data cell opens nothing.
        DataTable *table = screen->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 1)).center());
        QCOMPARE(MyNavigator::current(), screen);

        // Opening code 3 and not 2 proves that the header is resolved through the filtered rows.
        clickRowHeader(table, 1);
        MyNavigator::finishAnimations();
        auto *form = qobject_cast<EditCategory *>(MyNavigator::current());
        QVERIFY(form);
        QCOMPARE(form->formerCode(), qint64(3));
        QCOMPARE(form->codeField()->text(), QStringLiteral("3"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("DRY GOODS"));
    }

    void addStoresAndStaysOpenForTheNext()
    {
        // The highest stored code is 4. The count plus one would also be 4, which is taken, so 5
        // is the right offer.
        store(QStringLiteral("4:C,1:A,3:B"));
        CategoryScreen *screen = openList();
        AddCategory *form = openAdd(screen);
        // The highest code plus one, not the count plus one.
        QCOMPARE(form->codeField()->text(), QStringLiteral("5"));

        QTest::keyClicks(form->nameField(), QStringLiteral("bread"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("NEW CATEGORY ADDED"));
        // The new category is appended after the stored order and not sorted into it, and its name
        // is upper-cased.
        QCOMPARE(stored(), QStringLiteral("4:C,1:A,3:B,5:BREAD"));
        QCOMPARE(rows(screen->table()), QStringLiteral("1|A,3|B,4|C,5|BREAD"));
        // After a save the form stays current with both fields emptied, ready for the next entry.
        QCOMPARE(MyNavigator::current(), form);
        QCOMPARE(form->codeField()->text(), QString());
        QCOMPARE(form->nameField()->text(), QString());

        // A tap into either field offers the next code again.
        QTest::mouseClick(form->nameField(), Qt::LeftButton);
        QCOMPARE(form->codeField()->text(), QStringLiteral("6"));
    }

    void aTypedCodeIsNeverReplacedByTheOffer()
    {
        store(QStringLiteral("1:A"));
        CategoryScreen *screen = openList();
        AddCategory *form = openAdd(screen);
        // The offered code is cleared first, so the typed "55" is the whole text and not appended
        // to the offer.
        form->codeField()->clear();
        QTest::keyClicks(form->codeField(), QStringLiteral("55"));
        QTest::mouseClick(form->nameField(), Qt::LeftButton);
        QTest::mouseClick(form->codeField(), Qt::LeftButton);
        QCOMPARE(form->codeField()->text(), QStringLiteral("55"));
    }

    void enterInTheCodeFieldMovesToTheName()
    {
        AddCategory *form = openAdd(openList());
        // Keyboard focus needs an active window, so the window is activated before focus is set
        // and checked.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        form->codeField()->setFocus();
        QTRY_VERIFY(form->codeField()->hasFocus());
        QTest::keyClick(form->codeField(), Qt::Key_Return);
        QVERIFY(form->nameField()->hasFocus());
        // Return only moves focus: the offered code stays as it was and nothing is saved.
        QCOMPARE(form->codeField()->text(), QStringLiteral("1"));
    }

    void addRefusesATakenCodeAndKeepsTheInput()
    {
        store(QStringLiteral("1:A,3:B,4:C"));
        AddCategory *form = openAdd(openList());
        form->codeField()->setText(QStringLiteral("4"));
        QTest::keyClicks(form->nameField(), QStringLiteral("dup"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("CATEGORY CODE IS EXIST"));
        QCOMPARE(stored(), QStringLiteral("1:A,3:B,4:C"));
        QCOMPARE(MyNavigator::current(), form);
        QCOMPARE(form->codeField()->text(), QStringLiteral("4"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("dup"));
        // A refused save leaves the button usable, so the same input can be corrected and sent
        // again.
        QVERIFY(form->saveButton()->isEnabled());

        // Another code goes through.
        form->codeField()->setText(QStringLiteral("2"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The name typed earlier as "dup" is stored upper-cased and appended last.
        QCOMPARE(stored(), QStringLiteral("1:A,3:B,4:C,2:DUP"));
    }

    void theButtonValidatesFirst_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codeMessage");
        QTest::addColumn<QString>("nameMessage");
        QTest::newRow("empty code") << ""
                                    << "ab"
                                    << "Please enter at least 1 digit"
                                    << "";
        // "a" fails where "ab" passes, so a name needs at least two characters.
        QTest::newRow("one-letter name") << "5"
                                         << "a"
                                         << ""
                                         << "Category name";
        QTest::newRow("both") << ""
                              << ""
                              << "Please enter at least 1 digit"
                              << "Category name";
        // Passes the checks but is no number: nothing stored, nothing said.
        QTest::newRow("code with a letter") << "12a"
                                            << "ab"
                                            << ""
                                            << "";
    }
    void theButtonValidatesFirst()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, codeMessage);
        QFETCH(QString, nameMessage);
        // Code 1 is taken, but none of these rows gets as far as the duplicate check.
        store(QStringLiteral("1:A"));
        AddCategory *form = openAdd(openList());
        form->codeField()->setText(code);
        form->nameField()->setText(name);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->codeError()->text(), codeMessage);
        QCOMPARE(form->nameError()->text(), nameMessage);
        // Validation runs before anything touches the store: no toast, no write, and both fields
        // keep what was set.
        QCOMPARE(toastText(), QString());
        QCOMPARE(stored(), QStringLiteral("1:A"));
        QCOMPARE(form->codeField()->text(), code);
        QCOMPARE(form->nameField()->text(), name);
    }

    void anUnreadableListIsNeverOverwritten()
    {
        // The text names a category with a code and no name, which the parser refuses.
        store(QStringLiteral("<raw>[{\"category_code\":\"7\"}]"));
        CategoryScreen *screen = openList();
        // A list the parser refuses shows as no rows, yet a save still refuses to replace the
        // stored text, and the typed name is kept.
        QCOMPARE(screen->table()->model()->rowCount(), 0);
        AddCategory *form = openAdd(screen);
        QTest::keyClicks(form->nameField(), QStringLiteral("new"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("CATEGORIES COULD NOT BE SAVED"));
        QCOMPARE(stored(), QStringLiteral("<raw>[{\"category_code\":\"7\"}]"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("new"));
    }

    // Each row edits shown row 1, which is code 2 "B", and gives the store and the table expected
    // afterwards.
    void editThroughTheForm_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        // The edited category keeps its place in the stored order, between 3 and 1, even when its
        // code changes to 30.
        QTest::newRow("name only") << "2"
                                   << "fresh bread" << true << ""
                                   << "3:C,2:FRESH BREAD,1:A"
                                   << "1|A,2|FRESH BREAD,3|C";
        QTest::newRow("a free code") << "30"
                                     << "bb" << true << ""
                                     << "3:C,30:BB,1:A"
                                     << "1|A,3|C,30|BB";
        // A taken code is refused with a toast, and a code with a letter is refused silently.
        // Neither closes the form.
        QTest::newRow("another category's code") << "3"
                                                 << "renamed" << false << "CATEGORY CODE IS EXIST"
                                                 << "3:C,2:B,1:A"
                                                 << "1|A,2|B,3|C";
        QTest::newRow("a letter in the code") << "2x"
                                              << "renamed" << false << ""
                                              << "3:C,2:B,1:A"
                                              << "1|A,2|B,3|C";
    }
    void editThroughTheForm()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, closes);
        QFETCH(QString, toast);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        store(QStringLiteral("3:C,2:B,1:A"));
        CategoryScreen *screen = openList();
        // The table sorts 3, 2, 1 into 1, 2, 3, so shown row 1 is code 2.
        EditCategory *form = openEdit(screen, 1);
        QCOMPARE(form->codeField()->text(), QStringLiteral("2"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("B"));

        form->codeField()->setText(code);
        form->nameField()->setText(name);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), toast);
        QCOMPARE(stored(), after);
        QCOMPARE(rows(screen->table()), shown);
        if (closes) {
            QCOMPARE(MyNavigator::current(), screen);
        } else {
            QCOMPARE(MyNavigator::current(), form);
            QCOMPARE(form->codeField()->text(), code);
            QCOMPARE(form->nameField()->text(), name);
        }
    }

    // Changes the store after the edit form has opened on code 1 "A".
    void editOfACategoryGoneFromTheStoreStaysOpen_data()
    {
        QTest::addColumn<QString>("storeMeanwhile");
        QTest::newRow("list removed") << "<absent>";
        QTest::newRow("category renamed") << "1:OTHER";
    }
    void editOfACategoryGoneFromTheStoreStaysOpen()
    {
        QFETCH(QString, storeMeanwhile);
        store(QStringLiteral("1:A"));
        CategoryScreen *screen = openList();
        EditCategory *form = openEdit(screen, 0);
        // The renamed case keeps code 1 under another name and is still not found, so the edit
        // matches on the former name as well as the code.
        if (storeMeanwhile == QLatin1String("<absent>"))
            QVERIFY(SharedPreferencesHelper::remove(StoreKeys::categories).ok());
        else
            store(storeMeanwhile);
        // Snapshots the changed store so the check below proves the save wrote nothing at all.
        const QString before = stored();
        form->nameField()->setText(QStringLiteral("new"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("CATEGORY NOT FOUND"));
        QCOMPARE(stored(), before);
        QCOMPARE(MyNavigator::current(), form);
    }

    void textsFollowTheLanguage()
    {
        QVERIFY(AppLocalizations::load(QStringLiteral("ar")));
        store(QStringLiteral("1:A"));
        CategoryScreen *screen = openList();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("screenTitle"))->text(), QStringLiteral("التصنيفات"));
        QCOMPARE(screen->addButton()->text(), QStringLiteral("إضافة فئة"));
        QCOMPARE(screen->searchField()->placeholderText(), QStringLiteral("البحث عن المنتج"));
        // The headers carry both languages whatever the screen language.
        QCOMPARE(screen->table()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("CODE \nرمز الفئة"));

        AddCategory *form = openAdd(screen);
        QCOMPARE(form->saveButton()->text(), QStringLiteral("إضافة فئة"));
        form->codeField()->setText(QStringLiteral("1"));
        form->nameField()->setText(QStringLiteral("x"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->nameError()->text(), QStringLiteral("اسم التصنيف"));
        // A two-character name passes validation, so this save reaches the duplicate check against
        // code 1.
        form->nameField()->setText(QStringLiteral("xب"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("كود الفئة موجود"));
        form->codeField()->setText(QStringLiteral("2"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("تمت إضافة فئة جديدة"));
        // Upper-casing changes only the Latin letters, so the stored name becomes "X" followed by
        // the unchanged Arabic letter.
        QCOMPARE(stored(), QStringLiteral("1:A,2:xب").toUpper());
    }

    void backLeavesTheFormWithoutSaving()
    {
        store(QStringLiteral("1:A"));
        CategoryScreen *screen = openList();
        AddCategory *form = openAdd(screen);
        QTest::keyClicks(form->nameField(), QStringLiteral("unsaved"));
        // The back arrow is found by object name and pops the form without saving the typed name.
        QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("backArrow")), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::current(), screen);
        QCOMPARE(stored(), QStringLiteral("1:A"));
    }

private:
    // Returns null when the push is refused, so a test dereferencing it fails at once. Posted
    // events are handled before the table is read.
    CategoryScreen *openList()
    {
        auto *screen = new CategoryScreen;
        if (!MyNavigator::push(screen))
            return nullptr;
        MyNavigator::finishAnimations();
        QCoreApplication::processEvents();
        return screen;
    }

    AddCategory *openAdd(CategoryScreen *screen)
    {
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        MyNavigator::finishAnimations();
        return qobject_cast<AddCategory *>(MyNavigator::current());
    }

    // The row is an index into the shown, filtered table.
    EditCategory *openEdit(CategoryScreen *screen, int row)
    {
        clickRowHeader(screen->table(), row);
        MyNavigator::finishAnimations();
        return qobject_cast<EditCategory *>(MyNavigator::current());
    }

    // Clicks 10 pixels below the top of the row's section, at mid-width of the header's viewport.
    // The position comes from the viewport, so it stays right after scrolling, and 10 is inside
    // the 50-pixel rows.
    static void clickRowHeader(DataTable *table, int row)
    {
        QHeaderView *side = table->verticalHeader();
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          QPoint(side->width() / 2, side->sectionViewportPosition(row) + 10));
    }

    // The cancel control is an action found by object name under the search field, and tests
    // trigger it directly.
    static QAction *cancelAction(CategoryScreen *screen)
    {
        return screen->searchField()->findChild<QAction *>(QStringLiteral("searchCancel"));
    }

    FakePrintingService m_printing;
    // Rebuilt in every init. In cleanup it is destroyed after the window and the override are
    // gone.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

// The class is declared in this .cpp file, so its moc output has to be included here.
QTEST_MAIN(TestCategoryScreens)
#include "tst_categories.moc"
