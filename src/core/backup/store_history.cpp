#include "core/backup/store_history.h"

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/regular_file.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// An empty text or an empty list is no data: a fresh store writes some of
// its lists as "[]".
bool isBlankShopText(const QByteArray &utf8)
{
    QByteArray text = utf8.trimmed();
    if (text.startsWith('[') && text.endsWith(']'))
        text = text.mid(1, text.size() - 2).trimmed();
    return text.isEmpty();
}

// The short texts first: a shop is mostly known by its name before a long
// list is copied to tell.
const char *const shopDataKeys[] = {
    StoreKeys::businessName.name(),
    StoreKeys::businessType.name(),
    StoreKeys::businessAddress.name(),
    StoreKeys::contactNumber.name(),
    StoreKeys::businessEmail.name(),
    StoreKeys::businessWebsite.name(),
    StoreKeys::businessTaxNumber.name(),
    StoreKeys::businessCrNumber.name(),
    StoreKeys::users,
    StoreKeys::products,
    StoreKeys::purchase,
    StoreKeys::sales,
};

QByteArray historyMemberName(const char *key)
{
    return QByteArray(SharedPreferencesHelper::keyPrefix) + key;
}

// Picks the mark and the data out of a file read a piece at a time. Only the
// last bytes are kept: a mark is short, and a text longer than that is data.
class HistoryScan : public StoreScan::Sink {
public:
    explicit HistoryScan(StoreHistory::Detail detail)
    {
        if (detail == StoreHistory::Detail::WithData) {
            for (const char *key : shopDataKeys)
                m_dataNames.append(historyMemberName(key));
        }
    }

    QString mark;
    // The mark's member was read (mark is then final).
    bool markRead = false;
    bool holdsData = false;

    // Before a piece is fed: its bytes join those kept.
    void keep(QByteArrayView piece) { m_tail.append(piece); }
    // After it was fed: only the last bytes stay.
    void trim()
    {
        if (m_tail.size() > kept) {
            const qsizetype drop = m_tail.size() - kept;
            m_tail.remove(0, drop);
            m_tailFrom += drop;
        }
    }

    void text(QByteArray name, qsizetype from, qsizetype to) override
    {
        const bool isMark = name == m_markName;
        const bool isData = m_dataNames.contains(name);
        if (!isMark && !isData)
            return;
        const std::optional<QString> value = decoded(from, to);
        if (isMark) {
            mark = value.value_or(QString());
            markRead = true;
        } else if (!value || !isBlankShopText(value->toUtf8()))
            holdsData = true;
    }

    void other(QByteArray name, Json &) override
    {
        // A mark edited by hand into another kind is no mark.
        if (name == m_markName) {
            mark.clear();
            markRead = true;
        }
    }

private:
    static constexpr qsizetype kept = 4096;
    static constexpr qsizetype longestDecoded = 1024;

    // The text at [from, to) of the file; nullopt when it is too long to have
    // been kept.
    std::optional<QString> decoded(qsizetype from, qsizetype to) const
    {
        if (to - from > longestDecoded || from < m_tailFrom)
            return std::nullopt;
        const QByteArray literal = m_tail.mid(from - m_tailFrom, to - from);
        const Result<Json> value = BoundedJson::parse(literal);
        if (!value || !value.value().is_string())
            return std::nullopt;
        return QString::fromStdString(value.value().get<std::string>());
    }

    const QByteArray m_markName = historyMemberName(StoreKeys::storeHistory.name());
    QList<QByteArray> m_dataNames;
    QByteArray m_tail;
    qsizetype m_tailFrom = 0;
};

} // namespace

QString StoreHistory::newMark()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QStringLiteral("%1%2").arg(words[0], 16, 16, QLatin1Char('0')).arg(words[1], 16, 16, QLatin1Char('0'));
}

SharedPreferencesHelper::Change StoreHistory::newMarkChange()
{
    SharedPreferencesHelper::Change change = StoreKeys::storeHistory.change(newMark());
    change.first = true;
    return change;
}

StoreHistory::Copy StoreHistory::read(const QString &path, Detail detail)
{
    Copy copy;
    HistoryScan sink(detail);
    StoreScan scan(&sink);
    qsizetype size = 0;
    // A piece at a time: the store of years is not held again for its mark.
    // A mark is written first in the file (newMarkChange), so the reading of
    // a marked file ends at once; what follows the mark cannot make the file
    // another history's.
    // With the data asked for, it ends once both are known: data found stays found.
    const bool markOnly = detail == Detail::MarkOnly;
    auto known = [&] { return sink.markRead && (markOnly || sink.holdsData); };
    const Result<bool> read = RegularFile::readInPieces(path, RegularFile::Links::Follow, [&](QByteArrayView piece) {
        size += piece.size();
        sink.keep(piece);
        scan.feed(piece);
        sink.trim();
        return !known();
    });
    if (!read) {
        copy.kind = Copy::Kind::Unreadable;
        return copy;
    }
    if (!*read)
        return copy;
    if (size == 0) {
        copy.kind = Copy::Kind::Empty;
        return copy;
    }
    if (known() || scan.finish() == StoreScan::Verdict::Taken) {
        copy.kind = Copy::Kind::Store;
        copy.mark = sink.mark;
        copy.holdsData = sink.holdsData;
        return copy;
    }

    // Not as the store writes it: the careful reader decides, as the load does.
    Result<std::optional<QByteArray>> whole = RegularFile::read(path, RegularFile::Links::Follow);
    const QByteArray bytes = whole ? std::move(whole).value().value_or(QByteArray()) : QByteArray();
    const Result<StoreDocument> parsed = StoreDocument::parse(bytes, QByteArray(SharedPreferencesHelper::keyPrefix));
    if (bytes.isEmpty() || !parsed) {
        copy.kind = Copy::Kind::Unreadable;
        return copy;
    }
    copy.kind = Copy::Kind::Store;
    const StoreDocument &document = parsed.value();
    // A mark edited by hand into another kind is no mark.
    if (const std::optional<StoreValue> mark = document.value(QLatin1String(StoreKeys::storeHistory.name()))) {
        if (const QString *text = std::get_if<QString>(&*mark))
            copy.mark = *text;
    }
    if (detail == Detail::WithData)
        copy.holdsData = holdsData([&document](const QString &key) { return document.textBytes(key); });
    return copy;
}

bool StoreHistory::isOwn(const QString &ownMark, const Copy &copy)
{
    switch (copy.kind) {
    case Copy::Kind::Missing:
    case Copy::Kind::Empty:
        return true;
    case Copy::Kind::Unreadable:
        // Unknown, but a store set up before marks replaced it so far.
        return ownMark.isEmpty();
    case Copy::Kind::Store:
        // Two stores without a mark: an installation from before marks and
        // its own copies.
        return copy.mark == ownMark;
    }
    return false;
}

StoreHistory::Keep StoreHistory::mustKeep(const Copy &store, const Copy &copy)
{
    const bool shopOnlyInCopy = !store.holdsData && copy.isStore() && copy.holdsData;
    if (!shopOnlyInCopy && isOwn(store.mark, copy))
        return Keep::No;
    // Unmarked, it may be this store's own from before it was marked, or not.
    if (copy.isStore() && copy.mark.isEmpty())
        return Keep::EarlierBackup;
    return Keep::OtherData;
}

bool StoreHistory::holdsData(const std::function<std::optional<QByteArray>(const QString &key)> &textOf)
{
    for (const char *key : shopDataKeys) {
        const std::optional<QByteArray> text = textOf(QLatin1String(key));
        if (text && !isBlankShopText(*text))
            return true;
    }
    return false;
}

bool StoreHistory::loadedStoreHoldsData()
{
    return holdsData([](const QString &key) -> std::optional<QByteArray> {
        Result<std::optional<QByteArray>> text = SharedPreferencesHelper::getUtf8(key);
        return text ? std::move(text).value() : std::nullopt;
    });
}

Status StoreHistory::markLoadedStore()
{
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded)
        return loaded;
    // A mark of another kind is no mark: it is replaced.
    const auto mark = StoreKeys::storeHistory.read();
    if (mark.ok() && !mark.value().value_or(QString()).isEmpty())
        return {};
    const QFileInfo file(SharedPreferencesHelper::storeFilePath());
    if (!file.isFile() || file.size() == 0)
        return {};
    return SharedPreferencesHelper::apply({newMarkChange()});
}

void StoreHistory::markRestoredStore()
{
    if (const Status marked = markLoadedStore(); !marked)
        DebugLog::write(QStringLiteral("The restored store could not be marked: ") + marked.error());
}

Status StoreHistory::markBeforeBackup()
{
    if (!SharedPreferencesHelper::isLoaded())
        return {};
    return markLoadedStore();
}
