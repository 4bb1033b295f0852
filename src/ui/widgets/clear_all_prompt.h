#pragma once

#include <QString>

#include <functional>

class QWidget;

// "CLEAR ALL?", then on YES the password prompt: the way every list is
// emptied. `clear` runs with the accepted entry, which the core operation
// checks again; `declined` runs when NO, CANCEL or a click beside the prompt
// ends it instead. The dialogs carry the object names "clearConfirmation" and
// "clearPasswordPrompt".
namespace ClearAllPrompt {

void ask(QWidget *parent, std::function<void(const QString &typedPassword)> clear, std::function<void()> declined);

} // namespace ClearAllPrompt
