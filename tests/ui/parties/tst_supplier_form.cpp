/*
 * Qt Test checks of the add and edit supplier forms, driven through a shown main window and the
 * navigator the way a user would drive them. Each test seeds the "suppliers" preference and the
 * in-memory lists, opens a form over a blank screen, types into its fields and presses save. It
 * then reads back the stored text, the toast, the error labels and the refresh count. The checks
 * cover failed field checks, saves that are refused or fail, and saves that succeed. init and
 * cleanup give every test a fresh data folder, window and language, so each test starts from the
 * defaults.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_form.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/add_supplier.h"
#include "ui/parties/edit_supplier.h"
#include "ui/parties/supplier_form_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using UiFixtures::toastText;

using Field = SupplierFormScreen::Field;

// Builds a supplier with a fixed address and a tax number made of "300" and the contact, so the
// contact "0551" gives the tax number "3000551", which the edit test expects to find prefilled.
SupplierListModel supplier(const QString &id, const QString &name, const QString &contact)
{
    SupplierListModel s;
    s.supplierId = id;
    s.name = name;
    s.contactNo = contact;
    s.address = QStringLiteral("JEDDAH");
    s.taxNo = QStringLiteral("300") + contact;
    return s;
}

// Gives an empty QString when the read fails or the key holds no value, so comparing with
// QString() asserts that nothing was saved.
QString storedSuppliers()
{
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(QStringLiteral("suppliers"));
    return text && text->has_value() ? **text : QString();
}

// Stored text that cannot be parsed gives an empty list, so a size check fails instead of reading
// past the end.
QList<SupplierListModel> storedList()
{
    const Result<QList<SupplierListModel>> list =
        SupplierListModel::listFromText(std::optional<QString>(storedSuppliers()));
    return list ? *list : QList<SupplierListModel>();
}

} // namespace

class TestSupplierForm : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init and closed in cleanup, so each test writes into its own data folder.
    UiFixtures::DataFolder m_data;
    // Rebuilt in every init, and rebuilt again by screenshots after it loads a language.
    std::unique_ptr<MainWindow> m_window;
    // Counts calls of the refresh callback handed to each opened form; init sets it back to 0.
    int m_refreshes = 0;

    // The form pushed over a screen, as its openers do.
    template <typename Form, typename... Args>
    Form *open(Args &&...args)
    {
        // A blank screen under the form means that popping the form, by a save or by the back
        // arrow, leaves another widget current, which is what stillOpen tests.
        MyNavigator::replaceAll(new QWidget);
        // The refresh callback goes last, after any arguments the form needs, such as the edit
        // data.
        auto *form = new Form(std::forward<Args>(args)..., [this] { ++m_refreshes; });
        MyNavigator::push(form);
        // Ends the push animation so the form is current before the test types into it.
        MyNavigator::finishAnimations();
        return form;
    }

    void fill(SupplierFormScreen *form, const PartyForm::Fields &typed)
    {
        // An empty text leaves its field empty, which is how the tests build missing-field cases.
        const std::pair<Field, QString> texts[] = {{Field::Contact, typed.contact},
                                                   {Field::Name, typed.name},
                                                   {Field::Address, typed.address},
                                                   {Field::TaxNo, typed.taxNo}};
        for (const auto &[which, text] : texts) {
            QLineEdit *field = form->field(which);
            // Clearing first replaces the text that an edit form opens with, instead of adding to
            // it.
            field->clear();
            QTest::keyClicks(field, text);
        }
    }

    void press(SupplierFormScreen *form)
    {
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Lets any pop after a successful save finish, so stillOpen sees the final screen.
        MyNavigator::finishAnimations();
    }

    bool stillOpen(QWidget *form) { return MyNavigator::current() == form; }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Every print request in the run goes to the fake service.
        Seams::current().print.printing = &m_printing;
    }

    void init()
    {
        // Some data rows switch to Arabic, so each test starts in English again.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        m_refreshes = 0;
    }

    void cleanup()
    {
        Toast::dismiss();
        m_window.reset();
        m_data.close();
        // Undoes the lists and flags the tests set on appData, such as thirdPartyInvoice.
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // ---- the checks of the fields --------------------------------------------

    void fieldsAreCheckedWhenTheButtonIsPressed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("messages"); // contact, name, address
        // A four-character contact passes while a one-letter name is refused.
        QTest::newRow("a name of one letter") << "en"
                                              << "0551"
                                              << "A"
                                              << "Riyadh" << QStringList{"", "Please enter supplier name", ""};
        QTest::newRow("all empty, English")
            << "en"
            << ""
            << ""
            << ""
            << QStringList{"Please enter supplier contact", "Please enter supplier name",
                           "Please enter supplier address"};
        QTest::newRow("all empty, Arabic")
            << "ar"
            << ""
            << ""
            << ""
            << QStringList{"الرجاء إدخال جهة الاتصال المورد", "الرجاء إدخال اسم المورد", "الرجاء إدخال عنوان المورد"};
        // A one-character contact is refused even though the name and address pass.
        QTest::newRow("a short contact, Arabic") << "ar"
                                                 << "5"
                                                 << "Ali"
                                                 << "Riyadh" << QStringList{"الرجاء إدخال جهة الاتصال المورد", "", ""};
    }

    void fieldsAreCheckedWhenTheButtonIsPressed()
    {
        QFETCH(QString, language);
        QFETCH(QString, contact);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QStringList, messages);
        AppLocalizations::load(language);
        AddSupplier *form = open<AddSupplier>();
        fill(form, {contact, name, address, QString()});
        // Nothing shows before the press.
        QVERIFY(form->errorLabel(Field::Name)->isHidden());
        press(form);

        const Field checked[] = {Field::Contact, Field::Name, Field::Address};
        for (int i = 0; i < 3; ++i) {
            QLabel *error = form->errorLabel(checked[i]);
            // A hidden label counts as an empty string, which is why the rows hold "" for fields
            // without an error.
            QCOMPARE(error->isVisible() ? error->text() : QString(), messages.at(i));
        }
        QVERIFY(stillOpen(form));
        QCOMPARE(storedSuppliers(), QString());
        QCOMPARE(m_refreshes, 0);
        // The typed text stays in place after failed checks.
        QCOMPARE(form->field(Field::Name)->text(), name);
    }

    // ---- adding ----------------------------------------------------------------

    void aNewSupplierIsStoredAndTheFormCloses()
    {
        // Two spaces are a name of two characters, and the tax number may stay empty.
        appData().sale.thirdPartyInvoice = true; // a customer's flag on the sales screen
        // The existing supplier is named "abc", so after the add the in-memory sort puts the new
        // name "  " ahead of it at index 0.
        appData().lists.suppliers = {supplier("00000000000000a1", "abc", "0500")};
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"),
                                                   SupplierListModel::listToText(appData().lists.suppliers))
                    .ok());
        AddSupplier *form = open<AddSupplier>();
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("formTitle"))->text(), QStringLiteral("Add supplier"));
        // The tax number is left empty here.
        fill(form, {QStringLiteral("0551234"), QStringLiteral("  "), QStringLiteral("Industrial Area"), QString()});
        press(form);

        QCOMPARE(toastText(), QStringLiteral("NEW SUPPLIER ADDED"));
        QCOMPARE(m_refreshes, 1);
        QVERIFY(!stillOpen(form));
        const QList<SupplierListModel> stored = storedList();
        QCOMPARE(stored.size(), 2);
        const SupplierListModel &added = stored.at(1); // the stored list keeps the order of adding
        QCOMPARE(added.name, QStringLiteral("  "));
        QCOMPARE(added.contactNo, QStringLiteral("0551234"));
        QCOMPARE(added.address, QStringLiteral("Industrial Area"));
        QCOMPARE(added.taxNo, QString());
        // The new id must be exactly 16 lowercase hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(added.supplierId).hasMatch());
        // The thirdPartyInvoice flag set on the sales screen above is not copied onto the new
        // supplier.
        QCOMPARE(added.thirdPartyInvoice, false);
        // In memory: sorted by name, blanks first.
        QCOMPARE(appData().lists.suppliers.size(), 2);
        QCOMPARE(appData().lists.suppliers.at(0).contactNo, QStringLiteral("0551234"));
        // After an add, the filtered list equals the full list.
        QCOMPARE(appData().lists.filteredSuppliers, appData().lists.suppliers);
    }

    void aContactThatExistsIsRefused_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << "en"
                                 << "MOBILE NUMBER EXISTS";
        QTest::newRow("Arabic") << "ar"
                                << "الرقم موجود بالفعل";
    }

    void aContactThatExistsIsRefused()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        AppLocalizations::load(language);
        // The stored contact is "ABC-1" and the typed one is "abc-1", so the duplicate check must
        // ignore case.
        appData().lists.suppliers = {supplier("00000000000000a1", "Ali Traders", "ABC-1")};
        const QString before = SupplierListModel::listToText(appData().lists.suppliers);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), before).ok());
        AddSupplier *form = open<AddSupplier>();
        fill(form, {QStringLiteral("abc-1"), QStringLiteral("Other"), QStringLiteral("Dammam"), QStringLiteral("77")});
        press(form);

        QCOMPARE(toastText(), message);
        QVERIFY(stillOpen(form));
        QCOMPARE(form->field(Field::Contact)->text(), QStringLiteral("abc-1"));
        // The stored text stays exactly as it was before the press.
        QCOMPARE(storedSuppliers(), before);
        QCOMPARE(m_refreshes, 0);
    }

    void anUnreadableStoredListIsLeftAlone()
    {
        // Here name holds a number instead of a string, so parsing the stored list fails.
        const QString broken = QStringLiteral("[{\"name\": 5}]");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), broken).ok());
        AddSupplier *form = open<AddSupplier>();
        fill(form, {QStringLiteral("0551"), QStringLiteral("Ali"), QStringLiteral("Riyadh"), QString()});
        press(form);

        // The test does not fix the wording of the error toast; it only requires that some toast
        // shows and that it is not the success one.
        QVERIFY(!toastText().isEmpty());
        QVERIFY(toastText() != QStringLiteral("NEW SUPPLIER ADDED"));
        QVERIFY(stillOpen(form));
        // The save must not overwrite the unreadable text.
        QCOMPARE(storedSuppliers(), broken);
        QCOMPARE(m_refreshes, 0);
    }

    void leavingByTheBackArrowStoresNothing()
    {
        AddSupplier *form = open<AddSupplier>();
        fill(form, {QStringLiteral("0551"), QStringLiteral("Ali"), QStringLiteral("Riyadh"), QString()});
        // The back arrow pops the form without saving and without calling refresh.
        QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("backArrow")), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QVERIFY(!stillOpen(form));
        QCOMPARE(storedSuppliers(), QString());
        QCOMPARE(m_refreshes, 0);
    }

    void clearButtonsEmptyTheirOwnFieldOnly()
    {
        AddSupplier *form = open<AddSupplier>();
        fill(form, {QStringLiteral("0551"), QStringLiteral("Ali"), QStringLiteral("Riyadh"), QStringLiteral("3001")});
        // The clear action inside the name field is found by its object name and triggered
        // directly.
        form->field(Field::Name)->findChild<QAction *>(QStringLiteral("nameClear"))->trigger();
        // QTRY waits in case the clear reaches the field through the event loop.
        QTRY_COMPARE(form->field(Field::Name)->text(), QString());
        QCOMPARE(form->field(Field::Contact)->text(), QStringLiteral("0551"));
        QCOMPARE(form->field(Field::TaxNo)->text(), QStringLiteral("3001"));
        // Enter walks to the next field.
        form->field(Field::Contact)->setFocus();
        QTest::keyClick(form->field(Field::Contact), Qt::Key_Return);
        // Return in the contact field must move focus to the name field, the next one in fill's
        // order.
        QTRY_VERIFY(form->field(Field::Name)->hasFocus());
    }

    // ---- editing ---------------------------------------------------------------

    void editingKeepsTheIdAndTheFlag()
    {
        SupplierListModel first = supplier("00000000000000a1", "ALI TRADERS", "0551");
        first.thirdPartyInvoice = true;
        const SupplierListModel second = supplier("00000000000000a2", "Zed Co", "0559");
        appData().lists.suppliers = {first, second};
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"),
                                                   SupplierListModel::listToText(appData().lists.suppliers))
                    .ok());
        // Index 0 is the position of first in the lists, so the save replaces that entry.
        EditSupplier *form = open<EditSupplier>(PartyForm::editData(0, first));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("formTitle"))->text(), QStringLiteral("Edit supplier"));
        QCOMPARE(form->field(Field::Contact)->text(), QStringLiteral("0551"));
        QCOMPARE(form->field(Field::Name)->text(), QStringLiteral("ALI TRADERS"));
        QCOMPARE(form->field(Field::Address)->text(), QStringLiteral("JEDDAH"));
        QCOMPARE(form->field(Field::TaxNo)->text(), QStringLiteral("3000551"));

        fill(form,
             {QStringLiteral("0551"), QStringLiteral("Ali Traders"), QStringLiteral("Riyadh"), QStringLiteral("3009")});
        press(form);

        QVERIFY(toastText().isEmpty()); // an edit shows no success toast
        QCOMPARE(m_refreshes, 1);
        QVERIFY(!stillOpen(form));
        const QList<SupplierListModel> stored = storedList();
        QCOMPARE(stored.size(), 2);
        // An edit keeps the stored id and the thirdPartyInvoice flag, which the form never shows,
        // and replaces only the typed fields.
        QCOMPARE(stored.at(0).supplierId, first.supplierId);
        QCOMPARE(stored.at(0).thirdPartyInvoice, true);
        QCOMPARE(stored.at(0).name, QStringLiteral("Ali Traders"));
        QCOMPARE(stored.at(0).address, QStringLiteral("Riyadh"));
        QCOMPARE(stored.at(0).taxNo, QStringLiteral("3009"));
        // The other supplier stays unchanged, field for field.
        QCOMPARE(stored.at(1), second);
    }

    void editingToAnotherSuppliersContactIsRefused()
    {
        const SupplierListModel first = supplier("00000000000000a1", "Ali", "0551");
        const SupplierListModel second = supplier("00000000000000a2", "Zed", "0559");
        appData().lists.suppliers = {first, second};
        const QString before = SupplierListModel::listToText(appData().lists.suppliers);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), before).ok());
        EditSupplier *form = open<EditSupplier>(PartyForm::editData(0, first));
        // The contact "0559" already belongs to the second supplier, so the save is refused.
        fill(form, {QStringLiteral("0559"), QStringLiteral("Ali Renamed"), QStringLiteral("Riyadh"), QString()});
        press(form);

        QCOMPARE(toastText(), QStringLiteral("MOBILE NUMBER EXISTS"));
        // The whole save is refused and the typed texts stay for a correction.
        QVERIFY(stillOpen(form));
        QCOMPARE(form->field(Field::Name)->text(), QStringLiteral("Ali Renamed"));
        QCOMPARE(storedSuppliers(), before);
        QCOMPARE(m_refreshes, 0);
    }

    // ---- pictures ----------------------------------------------------------------

    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // The add form with its messages after a press. Set TINDREL_SCREENSHOT_DIR
    // to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        // Pictures are taken only when the folder variable is set.
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        // The window is built again after the language load, so it is drawn in that language.
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        AddSupplier *form = open<AddSupplier>();
        // The empty address and the one-letter name make error messages appear in the picture.
        fill(form, {QStringLiteral("0551234"), QStringLiteral("A"), QString(), QStringLiteral("300111")});
        press(form);
        // Processes pending events for 50 ms before the grab, so the picture includes the latest
        // updates.
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/supplier-form-") + language + QStringLiteral(".png")));
    }
};

// QTEST_MAIN creates the application object, then runs every private slot in order, with init and
// cleanup around each test.
QTEST_MAIN(TestSupplierForm)
#include "tst_supplier_form.moc"
