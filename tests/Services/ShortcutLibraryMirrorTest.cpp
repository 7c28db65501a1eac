#include "Services/ShortcutLibraryMirror.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

RegisteredWebsite website(const char* uuid, const char* name, const char* address)
{
    RegisteredWebsite site;
    site.id = QUuid(QString::fromLatin1(uuid));
    site.name = QString::fromUtf8(name);
    site.urlString = QString::fromUtf8(address);
    return site;
}

QJsonObject profile(const QJsonArray& profiles, const QString& id)
{
    for (const QJsonValue& value : profiles) {
        if (value.toObject().value("id").toString() == id) {
            return value.toObject();
        }
    }
    return {};
}

class ShortcutLibraryMirrorTest : public TemporaryHomeTest {
protected:
    QString libraryPath() const { return QDir(m_home.dataFolder()).filePath("shortcut-library.json"); }
};

TEST_F(ShortcutLibraryMirrorTest, MirrorsFollowTheWebsitesAndLeaveEverythingElseAlone)
{
    const RegisteredWebsite docs =
        website("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "Docs", "https://Docs.Example.com/a");
    const RegisteredWebsite hostless = website("{00000000-0000-0000-0000-0000000000AA}", "Local", "notes");
    const QJsonArray before{
        QJsonObject{{"id", "user.editor"}, {"name", "Editor"}, {"shortcuts", QJsonArray{"command+s"}}},
        QJsonObject{{"id", "website.6f9619ff-8b86-d011-b42d-00c04fc964ff"},
                    {"name", "Old"},
                    {"shortcuts", QJsonArray{"command+k"}},
                    {"customIconPath", "/old.png"}},
        QJsonObject{{"id", "website.00000000-0000-0000-0000-0000000000aa"}, {"name", "Kept as it was"}},
        QJsonObject{{"id", "website.ffffffff-0000-0000-0000-000000000000"}, {"name", "Deleted site"}},
    };
    const QJsonArray after = ShortcutLibraryMirror::mirrored(before, {docs, hostless}, {});
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0).toObject(), before.at(0).toObject()); // the user's own profile
    const QJsonObject mirror = after.at(1).toObject();          // updated in place
    EXPECT_EQ(mirror.value("name").toString(), "Docs");
    EXPECT_EQ(mirror.value("webHosts").toArray(), QJsonArray{"docs.example.com"});
    EXPECT_EQ(mirror.value("shortcuts").toArray(), QJsonArray{"command+k"});
    EXPECT_FALSE(mirror.contains("customIconPath"));
    EXPECT_EQ(after.at(2).toObject(), before.at(2).toObject()); // a website without a host keeps its mirror

    const QJsonArray none = ShortcutLibraryMirror::mirrored(before, {}, {});
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.at(0).toObject().value("id").toString(), "user.editor");
}

// A list that may lack sites still the user's: the mirrors of the sites it lacks stay, with what is
// recorded there, and only those of sites removed from it go.
TEST_F(ShortcutLibraryMirrorTest, AListThatMayLackSitesTakesOnlyTheRemovedOnesMirrors)
{
    const QUuid removed("{00000000-0000-0000-0000-0000000000bb}");
    const QJsonArray before{
        QJsonObject{{"id", "website.ffffffff-0000-0000-0000-000000000000"},
                    {"name", "Not in the list"},
                    {"shortcuts", QJsonArray{"command+k"}}},
        QJsonObject{{"id", "website.00000000-0000-0000-0000-0000000000bb"}, {"name", "Removed"}},
    };
    const RegisteredWebsite added =
        website("{00000000-0000-0000-0000-0000000000cc}", "Added", "https://a.example");
    const QJsonArray after = ShortcutLibraryMirror::mirrored(before, {added}, {}, QSet<QUuid>{removed});
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).toObject(), before.at(0).toObject());
    EXPECT_EQ(after.at(1).toObject().value("name").toString(), "Added");
}

TEST_F(ShortcutLibraryMirrorTest, ANameAndPasswordInTheAddressNeverReachTheLibrary)
{
    const RegisteredWebsite site = website("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "Wiki",
                                           "https://alice:secret@wiki.example.com/start");
    const QJsonArray after = ShortcutLibraryMirror::mirrored({}, {site}, {});
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.at(0).toObject().value("webURL").toString(), "https://wiki.example.com/start");
    EXPECT_FALSE(QJsonDocument(after).toJson().contains("secret"));
}

TEST_F(ShortcutLibraryMirrorTest, AnUnreadableLibraryIsKeptAsideBeforeTheMirrorsAreWritten)
{
    QDir().mkpath(m_home.dataFolder());
    QFile file(libraryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    ShortcutLibraryMirror library(m_home.dataFolder(), FixedClock().clock());
    // With no website to mirror there is nothing to write: the file stays where it is, untouched.
    EXPECT_EQ(library.mirror({}, {}), std::nullopt);
    EXPECT_EQ(readWholeFile(libraryPath()), "{not json");
    EXPECT_TRUE(QDir(m_home.dataFolder()).entryList({"shortcut-library.json.unreadable-*"}).isEmpty());
    const RegisteredWebsite docs =
        website("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "Docs", "https://docs.example.com");
    EXPECT_EQ(library.mirror({docs},
                             [](const RegisteredWebsite&) { return QUrl::fromLocalFile("/icons/docs.png"); }),
              std::nullopt);

    const QStringList aside = QDir(m_home.dataFolder()).entryList({"shortcut-library.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(QDir(m_home.dataFolder()).filePath(aside.first())), "{not json");
    const QJsonArray written = QJsonDocument::fromJson(readWholeFile(libraryPath())).array();
    EXPECT_EQ(
        profile(written, "website.6f9619ff-8b86-d011-b42d-00c04fc964ff").value("customIconPath").toString(),
        "/icons/docs.png");
    EXPECT_EQ(profile(written, "website.6f9619ff-8b86-d011-b42d-00c04fc964ff").value("webURL").toString(),
              "https://docs.example.com");
}

// The library changed from outside the program while the mirrors were being made (on the worker,
// before the library is locked): the mirrors are made again over that change, which stays.
TEST_F(ShortcutLibraryMirrorTest, AChangeFromOutsideWhileMirroringIsKept)
{
    QDir().mkpath(m_home.dataFolder());
    const auto service = [](const char* id, const char* name) {
        return QJsonObject{{"id", id},
                           {"name", name},
                           {"applicationAliases", QJsonArray{}},
                           {"webHosts", QJsonArray{}},
                           {"shortcuts", QJsonArray{}}};
    };
    const auto writeLibrary = [this](const QJsonArray& profiles) {
        QFile file(libraryPath());
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(profiles).toJson()) > 0;
    };
    ASSERT_TRUE(writeLibrary({service("user.editor", "Editor")}));
    const RegisteredWebsite docs =
        website("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "Docs", "https://docs.example.com");
    bool wroteMeanwhile = false;
    ShortcutLibraryMirror library(m_home.dataFolder(), FixedClock().clock());
    EXPECT_EQ(library.mirror({docs},
                             [&](const RegisteredWebsite&) {
                                 if (!std::exchange(wroteMeanwhile, true)) {
                                     EXPECT_TRUE(writeLibrary(
                                         {service("user.editor", "Editor"), service("user.added", "Added")}));
                                 }
                                 return std::optional<QUrl>();
                             }),
              std::nullopt);
    const QJsonArray written = QJsonDocument::fromJson(readWholeFile(libraryPath())).array();
    EXPECT_EQ(profile(written, "user.added").value("name").toString(), "Added") << "the other write was lost";
    EXPECT_EQ(profile(written, "website.6f9619ff-8b86-d011-b42d-00c04fc964ff").value("name").toString(),
              "Docs");
}

} // namespace
