/*
 * Hashes and checks passwords with libsodium's Argon2id, the cost of new hashes held in two
 * atomics that setCostLimits and its two helpers change. Each call into the hashing functions
 * first passes sodiumReady, which starts the library once per process. Password text is copied
 * into SecretBytes, whose bytes are zeroed when the copy goes out of scope. verifyPassword uses
 * isHashed to choose between a hash check and a plain comparison.
 */
#include "core/utilities/password_helper.h"

#include <QByteArray>
#include <QRegularExpression>

#include <atomic>

#include <sodium.h>

namespace {

// Read at each hashPassword call, so a change applies to the next hash made; stored hashes keep
// the parameters they were made with.
std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> g_memLimit{crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};

bool sodiumReady()
{
    // sodium_init is safe to call more than once; the static makes it once anyway.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes the bytes of a password copy when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

Result<QString> PasswordHelper::hashPassword(const QString &password)
{
    if (!sodiumReady())
        return Result<QString>::failure(QStringLiteral("the password library cannot start"));
    // Zero-filled, so the text that fromLatin1 reads always ends inside the buffer.
    char out[crypto_pwhash_STRBYTES] = {};
    const SecretBytes bytes(password);
    if (crypto_pwhash_str_alg(out, bytes.data(), bytes.size(), g_opsLimit.load(), g_memLimit.load(),
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        return Result<QString>::failure(QStringLiteral("the password cannot be hashed (out of memory?)"));
    }
    return QString::fromLatin1(out);
}

bool PasswordHelper::isHashed(const QString &stored)
{
    // Parameters, then the salt and the hash in unpadded base64.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(\$argon2id\$v=[0-9]+\$m=[0-9]+,t=[0-9]+,p=[0-9]+\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+)")));
    // A text of STRBYTES characters or more counts as plain even if it has the right form.
    return stored.size() < int(crypto_pwhash_STRBYTES) && form.match(stored).hasMatch();
}

bool PasswordHelper::verifyPassword(const QString &typed, const QString &stored)
{
    // The empty text and old plain records land here, e.g. stored "1234" matches only typed
    // "1234".
    if (!isHashed(stored))
        return typed == stored;
    // When the library cannot start, a hashed record never matches.
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const SecretBytes bytes(typed);
    // Salt and cost come from the stored string itself, so hashes made under other limits still
    // verify.
    return crypto_pwhash_str_verify(hash.constData(), bytes.data(), bytes.size()) == 0;
}

void PasswordHelper::setCostLimits(unsigned long long opsLimit, size_t memLimit)
{
    g_opsLimit.store(opsLimit);
    g_memLimit.store(memLimit);
}

void PasswordHelper::resetCostLimits()
{
    setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE);
}

void PasswordHelper::useMinimumCostLimits()
{
    setCostLimits(crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
}
