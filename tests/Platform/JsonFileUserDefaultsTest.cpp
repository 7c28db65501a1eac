/*
 * These tests check that settings kept in a JSON file come back with the type they were stored
 * with, and that damage to the file loses no more than the damaged values. Each either writes
 * through one store or puts a hand-made file in place, then opens a second store on the same path
 * to see what reached the disk. Reading leaves a damaged file as it is; the first write sets the
 * old content aside before the file is replaced.
 */
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Models/AppSettings.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimeZone>

namespace {

using JsonFileUserDefaultsTest = TemporaryHomeTest;

TEST_F(JsonFileUserDefaultsTest, EveryValueTypeSurvivesARestartExactly)
{
    const QString path = m_home.configHome() + "/Quorlin/preferences.json";
    const QDateTime when(QDate(2026, 6, 11), QTime(1, 20), Qt::UTC);
    {
        // The writer lives only in this block, so the values read below come from the file and not
        // from its memory.
        JsonFileUserDefaults d(path);
        d.setBool("flag", true);
        d.setInteger("count", 7);
        // A whole number is the hard case: written as a bare 7 it could come back as an integer.
        d.setDouble("ratio", 7.0);
        d.setString("text", "7");
        d.setStringList("list", {"a", "/b"});
        d.setDate("when", when);
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        d.setData("blob", QByteArray("\x00\x01\xff", 3));
        d.setDictionary("dict", QVariantMap{{"inner", true}, {"n", qlonglong(1)}});
        d.setObject("plainInt", 5); // an int is kept as an integer
    }
    JsonFileUserDefaults d(path);
    EXPECT_EQ(d.boolValue("flag"), true);
    EXPECT_EQ(d.integerValue("count"), 7);
    // Types are not converted into each other: an integer is no double, a double of 7.0 is no
    // integer, and the text "7" is no number.
    EXPECT_EQ(d.doubleValue("count"), std::nullopt);
    EXPECT_EQ(d.doubleValue("ratio"), 7.0);
    EXPECT_EQ(d.integerValue("ratio"), std::nullopt);
    EXPECT_EQ(d.stringValue("text"), "7");
    EXPECT_EQ(d.integerValue("text"), std::nullopt);
    EXPECT_EQ(d.stringListValue("list"), QStringList({"a", "/b"}));
    EXPECT_EQ(d.dateValue("when"), when);
    EXPECT_EQ(d.dataValue("blob"), QByteArray("\x00\x01\xff", 3));
    // Values inside a dictionary keep their type as well; true must not turn into a number or
    // text.
    EXPECT_EQ(d.dictionaryValue("dict")->value("inner").typeId(), QMetaType::Bool);
    EXPECT_EQ(d.integerValue("plainInt"), 5);

    d.removeObject("flag");
    // A new store reads the file while the first still exists, so the removal was written at once.
    EXPECT_FALSE(JsonFileUserDefaults(path).contains("flag"));
}

TEST_F(JsonFileUserDefaultsTest, BooleanStoredAsTextReadsTheSettingsDefault)
{
    const QString path = m_home.writeFile(".config/Quorlin/preferences.json", R"({
        "schemaVersion": 1,
        "values": {
            "dismissOnOutsideClick": {"string": "false"},
            "resultLimit": {"integer": 40},
            "fileSearchEnabled": {"string": "yes"}
        }
    })");
    JsonFileUserDefaults defaults(path);
    AppSettings settings(defaults);
    // The text "false" is not taken for a Boolean, so the setting falls back to its default, which
    // is on.
    EXPECT_TRUE(settings.dismissOnOutsideClick());
    EXPECT_EQ(settings.resultLimit(), 40);
    // "resultLimit" marks an earlier install, so file search is on and written back as a Boolean.
    EXPECT_TRUE(settings.fileSearchEnabled());
    // The file held the text "yes" before; a fresh store now finds a real Boolean there.
    EXPECT_EQ(JsonFileUserDefaults(path).boolValue("fileSearchEnabled"), true);
}

TEST_F(JsonFileUserDefaultsTest, ADamagedValueReadsAsAbsentAndTheOthersKeepTheirs)
{
    // Three values are damaged in different ways: a number marked as text, a fraction marked as an
    // integer, and a list with one element of an unknown type, which makes the whole list absent.
    const QByteArray damaged = R"({"schemaVersion": 1, "values": {
        "hotKey": {"string": "optionSpace"},
        "appLanguage": {"string": 7},
        "initialSetupCompletedV2": {"bool": true},
        "resultLimit": {"integer": 1.5},
        "tags": {"list": [{"string": "a"}, {"colour": "b"}]}
    }})";
    const QString path = m_home.writeFile(".config/Quorlin/preferences.json", damaged);
    JsonFileUserDefaults defaults(path);
    EXPECT_EQ(defaults.stringValue("hotKey"), "optionSpace");
    EXPECT_EQ(defaults.boolValue("initialSetupCompletedV2"), true);
    for (const char* key : {"appLanguage", "resultLimit", "tags"}) {
        EXPECT_FALSE(defaults.contains(key)) << key;
    }
    EXPECT_EQ(readWholeFile(path), damaged) << "reading changes nothing";

    // The first write keeps the file aside once; later writes do not add copies.
    defaults.setString("appLanguage", "en");
    defaults.setInteger("resultLimit", 20);
    const QString folder = m_home.configHome() + "/Quorlin";
    const QStringList aside = QDir(folder).entryList({"preferences.json.unreadable-*"});
    // Two values were written by now, yet there is a single copy, holding the bytes from before
    // the first write.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(folder + "/" + aside.first()), damaged);
    JsonFileUserDefaults reread(path);
    // The rewritten file still carries the value that was never damaged or set.
    EXPECT_EQ(reread.stringValue("hotKey"), "optionSpace");
    EXPECT_EQ(reread.stringValue("appLanguage"), "en");
    EXPECT_EQ(reread.integerValue("resultLimit"), 20);
}

TEST_F(JsonFileUserDefaultsTest, UnreadablePreferencesAreKeptAsideNotOverwritten)
{
    // This is well-formed JSON whose only value has an unknown type, so nothing in it can be used.
    const QByteArray broken = R"({"schemaVersion": 1, "values": {"hotKey": {"colour": "blue"}}})";
    const QString path = m_home.writeFile(".config/Quorlin/preferences.json", broken);
    JsonFileUserDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("hotKey"));
    EXPECT_EQ(readWholeFile(path), broken);

    // Setting the very key that was damaged must still save the old file first.
    defaults.setString("hotKey", "optionSpace");
    const QStringList aside =
        QDir(m_home.configHome() + "/Quorlin").entryList({"preferences.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.configHome() + "/Quorlin/" + aside.first()), broken);
    EXPECT_EQ(JsonFileUserDefaults(path).stringValue("hotKey"), "optionSpace");
}

} // namespace
