#include "ui/widgets/clear_all_prompt.h"

#include "core/users/access.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/password_prompt.h"

#include <QCoreApplication>

#include <memory>

namespace ClearAllPrompt {

void ask(QWidget *parent, std::function<void(const QString &typedPassword)> clear, std::function<void()> declined)
{
    ConfirmDialog *dialog = ConfirmDialog::ask(
        parent, QCoreApplication::translate("ClearAllPrompt", "CLEAR ALL?"),
        QCoreApplication::translate("ClearAllPrompt", "Do you really want to clear all items from this list?"),
        [parent, clear, declined] {
            auto typed = std::make_shared<QString>();
            PasswordPrompt *prompt = PasswordPrompt::ask(
                parent, [clear, typed] { clear(*typed); },
                [typed](const QString &entry) {
                    if (!Access::acceptsCurrentAdminPassword(entry))
                        return false;
                    *typed = entry;
                    return true;
                });
            prompt->setObjectName(QStringLiteral("clearPasswordPrompt"));
            QObject::connect(prompt, &QDialog::rejected, parent, [declined] {
                if (declined)
                    declined();
            });
        },
        [declined] {
            if (declined)
                declined();
        });
    dialog->setObjectName(QStringLiteral("clearConfirmation"));
}

} // namespace ClearAllPrompt
