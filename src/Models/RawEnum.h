#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// Every enumeration with raw values offers `QString toRaw(E)` and a specialisation of `fromRaw<E>`,
// so callers read them the same way everywhere: `fromRaw<SearchEngine>(text)`.
template <typename E> std::optional<E> fromRaw(const QString& raw);

// Enumerations stored as text keep one table of (case, raw value) pairs in case order; these two
// helpers are the only way a raw value is produced or read, so the spelling lives in one place.
template <typename E, std::size_t N> using RawTable = std::array<std::pair<E, const char*>, N>;

template <typename E, std::size_t N> QString rawValueIn(const RawTable<E, N>& table, E value)
{
    for (const auto& [e, raw] : table) {
        if (e == value) {
            return QString::fromUtf8(raw);
        }
    }
    return {};
}

// Exact, case-sensitive match; anything else is absent.
template <typename E, std::size_t N>
std::optional<E> caseForRaw(const RawTable<E, N>& table, const QString& raw)
{
    for (const auto& [e, text] : table) {
        if (raw == QLatin1String(text)) {
            return e;
        }
    }
    return std::nullopt;
}

template <typename E, std::size_t N> std::array<E, N> allCasesIn(const RawTable<E, N>& table)
{
    std::array<E, N> cases{};
    for (std::size_t i = 0; i < N; ++i) {
        cases[i] = table[i].first;
    }
    return cases;
}
