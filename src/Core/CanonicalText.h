#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Titles that read the same are the same title, however their accents were stored: "é" as one
// character or as "e" followed by a combining accent. Letter case still matters.
namespace CanonicalText {
bool equal(const QString& a, const QString& b);
// The first entry of `list` equal to `text` in this sense, as the list spells it; none when absent.
std::optional<QString> find(const QStringList& list, const QString& text);
} // namespace CanonicalText
