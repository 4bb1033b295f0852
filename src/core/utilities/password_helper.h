#pragma once

#include "core/utilities/result.h"

#include <QString>

#include <cstddef>

// The one rule by which passwords are stored and checked: the login, the
// password prompt and the user forms all come here.
//
// A stored password is an Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$salt$hash")
// holding the parameters and a fresh random salt. Records written before
// hashing hold the plain password; those are compared as they stand.
// Nothing here ever writes a password (typed or stored) to any log.
class PasswordHelper {
public:
    // The Argon2id hash of password in its string form. Fails (it never falls
    // back to the plain text) when the hash cannot be made, e.g. when the memory
    // it needs cannot be had; the caller must then not store anything.
    static Result<QString> hashPassword(const QString &password);

    // True when stored has the form that hashPassword makes.
    static bool isHashed(const QString &stored);

    // A hashed stored text: typed, hashed with the stored salt and parameters,
    // must give the stored hash. Any other stored text (an old plain record, or
    // the empty text when nobody is logged in): typed must equal it exactly.
    static bool verifyPassword(const QString &typed, const QString &stored);

    // Cost of new hashes (verification always uses the stored parameters).
    // Defaults: libsodium's interactive limits. Tests lower them to the minimum.
    static void setCostLimits(unsigned long long opsLimit, size_t memLimit);
    static void resetCostLimits();
    // The cheapest limits libsodium allows, for tests.
    static void useMinimumCostLimits();
};
