/*
 * Tests which macOS system shortcuts clash with a chosen hot key, and which hot key is offered
 * when some are taken. Each test builds the stored shortcut table by hand, keyed by the shortcut's
 * number as text, and passes it on with a choice. Where the table, an entry or its parameters are
 * missing or unreadable, the built-in default for that shortcut applies.
 */
#include "Core/SystemShortcutConflictPolicy.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using Choice = AppSettings::HotKeyChoice;
using namespace SystemShortcutConflictPolicy;

// An invalid variant or an empty list leaves its key out altogether, which is how a partly filled
// entry is made.
QVariantMap entry(const QVariant& enabled, const QVariantList& parameters = {})
{
    QVariantMap map;
    if (enabled.isValid()) {
        map.insert("enabled", enabled);
    }
    if (!parameters.isEmpty()) {
        map.insert("value", QVariantMap{{"parameters", parameters}});
    }
    return map;
}

QList<int> ids(const QList<Conflict>& list)
{
    QList<int> out;
    for (const auto& c : list) {
        out.append(c.identifier);
    }
    return out;
}

struct Case {
    const char* name;
    std::optional<QVariantMap> table;
    Choice choice;
    QList<int> expected;
};

TEST(SystemShortcutConflictPolicyTest, ConflictsFollowTheStoredEntries)
{
    // The third parameter holds the modifiers: 0x80000 is Option, 0x100000 Command. 0x120000 adds
    // Shift and so is no longer plain Command, while the stray bit 0x800000 is ignored. In
    // "decimal texts", 1048576 equals 0x100000, so 60 moves to Command and clashes together with
    // 64, which has no entry and keeps its default.
    const Case cases[] = {
        {"absent/command", std::nullopt, Choice::commandSpace, {64}},
        {"absent/control", std::nullopt, Choice::controlSpace, {60}},
        {"absent/option", std::nullopt, Choice::optionSpace, {}},
        {"64 disabled by 0", QVariantMap{{"64", entry(0)}}, Choice::commandSpace, {}},
        {"64 moved to option",
         QVariantMap{{"64", entry(true, {32, 49, 0x80000})}},
         Choice::optionSpace,
         {64}},
        {"64 moved away from command",
         QVariantMap{{"64", entry(true, {32, 49, 0x80000})}},
         Choice::commandSpace,
         {}},
        {"command plus a stray bit",
         QVariantMap{{"64", entry(true, {32, 49, 0x100000 | 0x800000})}},
         Choice::commandSpace,
         {64}},
        {"command+shift", QVariantMap{{"64", entry(true, {32, 49, 0x120000})}}, Choice::commandSpace, {}},
        {"enabled TRUE text", QVariantMap{{"64", entry("TRUE")}}, Choice::commandSpace, {64}},
        {"enabled yes text", QVariantMap{{"64", entry("yes")}}, Choice::commandSpace, {}},
        {"enabled date",
         QVariantMap{{"64", entry(QDateTime::currentDateTime())}},
         Choice::commandSpace,
         {64}},
        {"two parameters keep defaults",
         QVariantMap{{"64", entry(true, {32, 49})}},
         Choice::commandSpace,
         {64}},
        {"decimal texts",
         QVariantMap{{"60", entry(true, {"32", "49", "+1048576"})}},
         Choice::commandSpace,
         {60, 64}},
        {"entry not a dictionary", QVariantMap{{"64", "off"}}, Choice::commandSpace, {64}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids(conflicts(c.table, c.choice)), c.expected) << c.name;
    }
}

TEST(SystemShortcutConflictPolicyTest, FirstFreeChoiceTriesOptionThenCommandThenControl)
{
    EXPECT_EQ(firstFreeHotKey(std::nullopt), Choice::optionSpace);
    // 61 occupies Option, and 64 is switched off, which frees Command.
    const QVariantMap optionTaken{{"61", entry(true, {32, 49, 0x80000})}, {"64", entry(false)}};
    EXPECT_EQ(firstFreeHotKey(optionTaken), Choice::commandSpace);
    // All three choices are occupied, so there is none to offer.
    const QVariantMap all{{"61", entry(true, {32, 49, 0x80000})},
                          {"64", entry(true, {32, 49, 0x100000})},
                          {"60", entry(true, {32, 49, 0x40000})}};
    EXPECT_EQ(firstFreeHotKey(all), std::nullopt);
    const auto conflict = conflicts(std::nullopt, Choice::commandSpace).first();
    EXPECT_EQ(conflict.name(AppLanguage::japanese), "Spotlight検索を表示");
    EXPECT_EQ(conflict.name(AppLanguage::english), "Show Spotlight search");
}

} // namespace
