#pragma once

#include <QString>

#include <array>
#include <optional>

// The two interface languages. Interface texts are written in Japanese where they are used; the
// English interface comes from one fixed table of whole texts, and a text missing from the table
// stays Japanese.
//
// A small value class rather than a bare enum so that call sites read `language.localized(text)`;
// it converts to its `Value`, so `switch` and comparisons with `AppLanguage::english` work.
class AppLanguage {
public:
    enum Value { japanese, english };

    constexpr AppLanguage(Value value = japanese) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::array<AppLanguage, 2> allCases() { return {japanese, english}; }
    QString rawValue() const;                                  // "ja" or "en"
    static std::optional<AppLanguage> fromRaw(const QString& raw); // exact, case-sensitive

    // English: the table's English text for exactly this text (compared after NFC on both
    // sides), else the text unchanged. Japanese: always the text unchanged.
    QString localized(const QString& text) const;

    // The table's number of entries; the pairs themselves stay private to the lookup.
    static int englishStringCount();

private:
    Value m_value;
};

#include "Models/RawEnum.h"

inline QString toRaw(AppLanguage language) { return language.rawValue(); }
template <>
inline std::optional<AppLanguage> fromRaw<AppLanguage>(const QString& raw) { return AppLanguage::fromRaw(raw); }
