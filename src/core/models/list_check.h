#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <span>

// Checking a stored record list without building it. A sale appends to lists
// of tens of megabytes; decoding every record only to learn that the list can
// be read costs seconds, so the list is checked in one pass over the store's
// own bytes that builds no record and no text and takes no memory.
//
// The check is a shortcut, never a second opinion: true means the record
// type's reader (decodeList) takes every element; false means only that the
// check could not tell (or the list is not readable), and the caller decodes
// the list in full. Lists the store writes itself always pass; nested values,
// escaped surrogates, numbers with many digits and the like are left to the
// reader.
namespace ListCheck {

// The kind a record's reader requires of a member (JsonRecordReader):
// absent or null is always taken.
enum class Kind {
    Text,
    Whole,
    Real,
    Flag
};

struct Rule {
    const char *name;
    Kind kind;
};

// One record of the list: where it lies in the text's UTF-8 bytes and in the
// string literal, and the text of the indexed member ("" when absent or null).
struct Element {
    qsizetype from = 0;
    qsizetype length = 0;
    qsizetype literalFrom = 0;
    qsizetype literalLength = 0;
    QByteArray key;
};

// `literal` is a JSON string literal, quotes included, in consecutive pieces,
// as the store keeps a text (SharedPreferencesHelper::getLiteral); the list
// is the text it holds. With `onlyKnownMembers`, a member that no rule names
// makes the check give up too: the list is not in its writer's layout.
bool readable(const QList<QByteArray> &literal, std::span<const Rule> rules, bool onlyKnownMembers);

// As readable(), and gives every record with the text of `indexedMember`.
std::optional<QList<Element>> readableIndexed(const QList<QByteArray> &literal, std::span<const Rule> rules,
                                              const char *indexedMember);

} // namespace ListCheck
