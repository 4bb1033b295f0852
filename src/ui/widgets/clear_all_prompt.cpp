/*
 * Chains the clear-all confirmation to the admin password prompt, and then runs the clearing
 * itself. The password is checked again on the UI thread, the store call runs through StoreJob,
 * and its outcome comes back to show and after.
 */
#include "ui/widgets/clear_all_prompt.h"

#include "core/returns/line_returns.h"
#include "core/shared_preferences/store_job.h"
#include "core/users/access.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/password_prompt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ClearAllPrompt {

void ask(QWidget *parent, std::function<void(const QString &typedPassword)> clear, std::function<void()> declined)
{
    ConfirmDialog *dialog = ConfirmDialog::ask(
        parent, QCoreApplication::translate("ClearAllPrompt", "CLEAR ALL?"),
        QCoreApplication::translate("ClearAllPrompt", "Do you really want to clear all items from this list?"),
        [parent, clear, declined] {
            // Shared between the prompt's two callbacks: the check writes the accepted entry here,
            // and the accept callback later hands it to clear.
            auto typed = std::make_shared<QString>();
            PasswordPrompt *prompt = PasswordPrompt::ask(
                parent, [clear, typed] { clear(*typed); },
                [typed](const QString &entry) {
                    // Only an entry that the current admin password accepts is kept and passed on.
                    if (!Access::acceptsCurrentAdminPassword(entry))
                        return false;
                    *typed = entry;
                    return true;
                });
            prompt->setObjectName(QStringLiteral("clearPasswordPrompt"));
            // Connected with parent as the context object, so the link is dropped when parent is
            // destroyed.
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

void clearBehindPassword(QWidget *screen, const QString &typedPassword, std::function<LineReturns::Outcome()> store,
                         std::function<void(const LineReturns::Outcome &outcome)> show,
                         std::function<void(const LineReturns::Outcome &outcome)> after)
{
    const LineReturns::Outcome checked = LineReturns::checkClearPassword(typedPassword);
    // A refused password goes to after at once, with no busy cursor and no store call.
    if (!checked.ok()) {
        after(checked);
        return;
    }
    screen->setCursor(Qt::BusyCursor);
    StoreJob::run([store = std::move(store)] { return store(); },
                  [guard = QPointer<QWidget>(screen), show = std::move(show),
                   after = std::move(after)](const LineReturns::Outcome &outcome) {
                      show(outcome);
                      // show runs even when screen is gone; only after needs the screen to be
                      // alive.
                      if (guard)
                          after(outcome);
                  });
}

} // namespace ClearAllPrompt
