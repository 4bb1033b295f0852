#pragma once

#include "core/settings/business_settings_data.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The business profile, the invoice and token numbers and the print options,
// in one form. Opened from the settings dashboard, and by the splash on the
// first run, where a save leads on to the home screen.
//
// Opening reads the store into the form; Update validates and stores it all
// and copies it into AppData. The three option boxes store at each toggle.
class BusinessSettings : public QWidget {
    Q_OBJECT
public:
    explicit BusinessSettings(QWidget *parent = nullptr);

    // How long the success toast shows, and how long the first run waits after it.
    static constexpr int toastDurationMs = 2000;
    static constexpr int homeDelayMs = 2000;
    // How long the reset icon of Invoice# must be held down.
    static constexpr int longPressMs = 500;

    // Set from a valid Update until the save ends; Update is disabled meanwhile.
    bool isSaving() const { return m_saving; }

    // The header-logo box's click and the tax reset's confirmation, as the
    // widgets start them.
    void pickHeaderLogo();
    void removeHeaderLogo();
    void _resetTaxDialogue();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FieldParts {
        QWidget *frame = nullptr;
        QLineEdit *edit = nullptr;
        QPlainTextEdit *multiLine = nullptr;
        QLabel *error = nullptr;
    };

    // Store to form and AppData.
    void _getData();
    void _title(QVBoxLayout *into);
    void _progressBar(QVBoxLayout *into);
    void _middleContent(QVBoxLayout *into);
    // Update: validate, then save.
    void _onUpdate();
    void _saveBusinessSettings(const BusinessSettingsForm &form);
    void _showToast();
    // After a successful save: on to the home screen or back where we came from.
    void _leave();
    // Brings every control that depends on other values up to date.
    void _rebuild();

    void _resetInvoiceNumber();
    void _tickToken();
    void _toggleFlag(BusinessSettingsFlag flag);
    void _tickKot();
    void _chooseKotPrinter(int index);
    void _fillKotPrinters();
    void _resetTax();
    void _headerLogoBox(QVBoxLayout *into, QWidget *content);
    void _showHeaderLogo();

    BusinessSettingsForm _gatherForm() const;
    void _fillForm(const BusinessSettingsForm &form);
    void _showMessages(const BusinessSettingsMessages &messages);
    // Scrolls `field` with its label and message into sight and gives it the focus.
    void _showField(BusinessSettingsField field);
    QString _text(BusinessSettingsField field) const;
    void _setText(BusinessSettingsField field, const QString &text);

    AppBar *m_appBar = nullptr;
    QProgressBar *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QHash<BusinessSettingsField, FieldParts> m_fields;
    QCheckBox *m_tokenTick = nullptr;
    QToolButton *m_invoiceReset = nullptr;
    QTimer *m_longPress = nullptr;
    QHash<BusinessSettingsFlag, QCheckBox *> m_flagBoxes;
    QPushButton *m_update = nullptr;
    QCheckBox *m_kotTick = nullptr;
    QComboBox *m_kotPrinters = nullptr;
    QToolButton *m_taxReset = nullptr;
    QFrame *m_logoBox = nullptr;
    QLabel *m_logoPicture = nullptr;
    QToolButton *m_logoRemove = nullptr;

    bool m_saving = false;
    // A store that cannot be read is never saved over from this form.
    bool m_loadFailed = false;
    // The kitchen-ticket printer as loaded; a save writes it back.
    std::optional<QString> m_chosenKotPrinter;
};
