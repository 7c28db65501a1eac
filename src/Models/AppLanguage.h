#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class UiText : int;

// The two interface languages. Fixed interface texts live in one table (InterfaceText) and are
// asked for by key: `language.text(UiText::commandSaved)`. Texts that arrive as data (a step's
// title, a badge) are translated by whole text with `localized`; a text missing from the table
// stays Japanese.
//
// A small value class rather than a bare enum so that call sites read `language.text(key)`; it
// converts to its `Value`, so `switch` and comparisons with `AppLanguage::english` work.
class AppLanguage {
public:
    enum Value { japanese, english };

    constexpr AppLanguage(Value value = japanese) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::array<AppLanguage, 2> allCases() { return {japanese, english}; }
    QString rawValue() const;                                      // "ja" or "en"
    static std::optional<AppLanguage> fromRaw(const QString& raw); // exact, case-sensitive

    // The fixed text of the key in this language; with arguments for its %1, %2, ….
    QString text(UiText key) const;
    QString text(UiText key, const QStringList& arguments) const;

    // English: the language table's English text for exactly this text (compared after NFC on
    // both sides), else the text unchanged. Japanese: always the text unchanged.
    QString localized(const QString& text) const;

    // The language table's number of whole-text entries.
    static int englishStringCount();

private:
    Value m_value;
};

#include "Models/RawEnum.h"

inline QString toRaw(AppLanguage language)
{
    return language.rawValue();
}
template <> inline std::optional<AppLanguage> fromRaw<AppLanguage>(const QString& raw)
{
    return AppLanguage::fromRaw(raw);
}
