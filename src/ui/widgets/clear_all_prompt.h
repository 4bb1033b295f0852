#pragma once

#include <QString>

#include <functional>

class QWidget;
namespace LineReturns {
struct Outcome;
}

// "CLEAR ALL?", then on YES the password prompt: the way every list is
// emptied. `clear` runs with the accepted entry, which the core operation
// checks again; `declined` runs when NO, CANCEL or a click beside the prompt
// ends it instead. The dialogs carry the object names "clearConfirmation" and
// "clearPasswordPrompt".
namespace ClearAllPrompt {

void ask(QWidget *parent, std::function<void(const QString &typedPassword)> clear, std::function<void()> declined);

// What follows the prompt: the password checked here, on the UI thread where
// the login is (a wrong one goes straight to `after`); then `store` off the
// window's thread (StoreJob), `screen` busy meanwhile; then `show` (AppData's
// lists) and, while `screen` lives, `after` on the UI thread.
void clearBehindPassword(QWidget *screen, const QString &typedPassword, std::function<LineReturns::Outcome()> store,
                         std::function<void(const LineReturns::Outcome &outcome)> show,
                         std::function<void(const LineReturns::Outcome &outcome)> after);

} // namespace ClearAllPrompt
