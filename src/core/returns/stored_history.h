#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

// A history's stored text as read at one moment, with the generation it had
// (KnownHistory::readStored).
struct StoredHistoryText {
    quint64 generation = 0;
    std::optional<QList<QByteArray>> literal;
};
