#pragma once

#include "core/models/party_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

// What the splash screen reads from the store before anyone logs in: the
// users, the business and print settings, and whether this start is a first run.
namespace StartupLoader {

// Puts the users in ascending order of the text of joined_on, character code by
// character code. The text has a 12-hour clock, so within one day 01:00:00 PM
// comes before 11:00:00 AM; users with equal texts keep their stored order.
void sortByJoinedOn(QList<UserListModel> &users);

// The users of a stored "users" text, sorted as above. An empty text gives no
// users; a text that is no list of user records fails.
Result<QList<UserListModel>> _parseUsersJson(const QString &text);

// The users as stored now, sorted; none when "users" is absent or "". Fails when
// the store or the text cannot be read. Changes nothing.
Result<QList<UserListModel>> readStoredUsers();

// Loads "users" into AppData::users. An absent key or "" leaves AppData::users
// as it is; a failure leaves it as it is too.
Status _getUsers();

// Loads the business and print settings into AppData and the kitchen printer's
// name into GlobalPrinters. Every key is read before any field changes, so a key
// of the wrong kind fails the whole load and changes nothing (no default is
// written either). An absent "country_code" is stored as "966" and an absent
// "invoice_number" as "1", in one write, and both go into AppData as well; a
// failed write of them fails the load (and sets *defaultWriteFailed), with the
// other fields already assigned.
Status _getData(bool *defaultWriteFailed = nullptr);

// The same, with the defaults' write left to the caller, to be made off the
// UI thread: `absent` says which defaults are due, the fields stay as read
// (empty) until showDefaults once storeDefaults succeeded.
struct Defaults {
    bool countryCode = false;
    bool invoiceNumber = false;
    bool any() const { return countryCode || invoiceNumber; }
};
Status _getDataWithoutDefaults(Defaults *absent);
// One store write of the defaults due; touches nothing else.
Status storeDefaults(const Defaults &absent);
// AppData takes the stored defaults.
void showDefaults(const Defaults &stored);

// Whether this start takes the first-run path: the first-run answer of the
// process, unless users are stored, in which case the login is asked like on
// any other start. Fails when the store cannot be loaded, and when the answer
// is a first run but a non-empty "users" text cannot be read (so that a broken
// users list never leads to a start without a login).
Result<bool> isFirstRunStart();

} // namespace StartupLoader
