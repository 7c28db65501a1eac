#pragma once

#include "Models/AppLanguage.h"
#include "Models/FailureReason.h"
#include "Models/RawEnum.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a call word creates; also the order in which every rule walks the three word lists.
enum class CallWordTarget { reminder, calendar, note };

inline constexpr RawTable<CallWordTarget, 3> kCallWordTargetRaw{{
    {CallWordTarget::reminder, "reminder"},
    {CallWordTarget::calendar, "calendar"},
    {CallWordTarget::note, "note"},
}};

inline QString toRaw(CallWordTarget target)
{
    return rawValueIn(kCallWordTargetRaw, target);
}
template <> inline std::optional<CallWordTarget> fromRaw<CallWordTarget>(const QString& raw)
{
    return caseForRaw(kCallWordTargetRaw, raw);
}

namespace CallWordTargets {
std::array<CallWordTarget, 3> allCases();
// "リマインダー", "カレンダー", "メモ": the name used in messages.
QString displayName(CallWordTarget target);
} // namespace CallWordTargets

// A default word left out because another feature already used it.
struct SkippedCallWord {
    QString word; // normalized
    CallWordTarget target = CallWordTarget::reminder;
    QString conflictingOwner;

    bool operator==(const SkippedCallWord&) const = default;
};

// A word another feature owns, as that feature stores it, with the owner's label. The label and
// the owner's name are put together only when a message needs them: every alias of every site is
// listed, and saying each one's owner in both languages would cost more than the check itself.
struct ReservedCallWord {
    QString word;

    ReservedCallWord() = default;
    // An owner already said in full.
    ReservedCallWord(QString word, FailureReason owner) : word(std::move(word)), m_name(std::move(owner)) {}
    // An owner said as `label` filled with its name ("コマンド「…」").
    ReservedCallWord(QString word, FailureText label, QString ownerName)
        : word(std::move(word)), m_label(label), m_name(std::move(ownerName))
    {}

    FailureReason owner() const { return m_label ? FailureTexts::reason(*m_label, {m_name}) : m_name; }

    bool operator==(const ReservedCallWord& other) const
    {
        return word == other.word && owner() == other.owner();
    }

private:
    std::optional<FailureText> m_label;
    FailureReason m_name;
};

// The user's call words: the contents of "call-words.json".
struct CallWordSettings {
    qint64 schemaVersion = 1;
    QStringList reminder;
    QStringList calendar;
    QStringList note;
    QList<SkippedCallWord> skippedDefaults;

    static CallWordSettings defaults();

    QStringList words(CallWordTarget target) const;
    void setWords(CallWordTarget target, const QStringList& words);

    bool operator==(const CallWordSettings&) const = default;
};

struct CallWordMatch {
    CallWordTarget target = CallWordTarget::reminder;
    QString word; // normalized
    QString text; // the rest of the query, trimmed, case kept

    bool operator==(const CallWordMatch&) const = default;
};

// Why a word or a set of words is refused.
struct CallWordValidationError {
    enum class Kind { duplicate, reserved, empty, containsWhitespace, tooLong, invalidCharacters };

    Kind kind = Kind::empty;
    QString word;                                     // duplicate, reserved
    CallWordTarget target = CallWordTarget::reminder; // duplicate
    FailureReason owner;                              // reserved

    static CallWordValidationError duplicate(const QString& word, CallWordTarget target);
    static CallWordValidationError reserved(const QString& word, const FailureReason& owner);
    static CallWordValidationError simple(Kind kind);

    bool operator==(const CallWordValidationError&) const = default;
};

QString description(const CallWordValidationError& error, AppLanguage language = AppLanguage::japanese);
