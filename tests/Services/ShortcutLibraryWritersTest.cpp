#include "Core/QuorlinJson.h"
#include "Core/WebsiteJson.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/Eventually.h"
#include "Support/GlobalPoolBlock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <chrono>
#include <thread>

namespace {

CustomShortcutProfile libraryService(int number)
{
    CustomShortcutProfile profile;
    profile.id = QStringLiteral("user.service-%1").arg(number);
    profile.name = QStringLiteral("Service %1").arg(number);
    profile.applicationAliases = {QStringLiteral("tool%1").arg(number)};
    profile.shortcuts = {
        {QStringLiteral("row"), QStringLiteral("新規"), QStringLiteral("command+n"), {}, 0.5}};
    return profile;
}

ShortcutLibraryImportDocument libraryImport(int number)
{
    return {"quorlin-hotkeys",
            1,
            {{QStringLiteral("Imported %1").arg(number),
              QStringLiteral("imported%1").arg(number),
              std::nullopt,
              std::nullopt,
              {{"k", "slash", {}, {}}}}}};
}

class ShortcutLibraryWritersTest : public TemporaryHomeTest {
protected:
    QString folder() const { return m_home.dataFolder(); }
    // A website file of `count` sites, written before the store reads it.
    void writeWebsites(int count) const
    {
        QList<RegisteredWebsite> websites;
        for (int i = 0; i < count; ++i) {
            RegisteredWebsite site;
            site.id = QUuid::createUuid();
            site.name = QStringLiteral("Site %1").arg(i);
            site.urlString = QStringLiteral("https://site%1.example/").arg(i);
            websites.append(site);
        }
        m_home.writeFile(".local/share/Quorlin Public/websites.json",
                         QuorlinJson::encode(WebsiteJson::encodeWebsites(websites)));
    }
    QHash<QString, QJsonObject> libraryOnDisk() const
    {
        QHash<QString, QJsonObject> profiles;
        const QJsonArray array =
            QJsonDocument::fromJson(readWholeFile(QDir(folder()).filePath("shortcut-library.json"))).array();
        for (const QJsonValue& value : array) {
            profiles.insert(value.toObject().value("id").toString(), value.toObject());
        }
        return profiles;
    }
};

// Every writer of the library at once: the mirroring of the websites running again and again on its
// worker while the hot keys page and the command builder (each with its own view of the library)
// save services and import a document. Every save is in the file, each site's mirror has its latest
// name, and both views show everything.
TEST_F(ShortcutLibraryWritersTest, EveryWriterAtOnceLosesNoSave)
{
    writeWebsites(2000);
    WebsiteStore websites(QDir(folder()).filePath("websites.json"));
    WorkflowShortcutLibraryStore hotkeys(folder());
    WorkflowShortcutLibraryStore builder(folder());
    WebsiteLibraryMirroring mirroring(websites, folder());
    constexpr int kServices = 40;
    int mirrorings = 0;
    int saved = 0;
    // Saves go on until the mirroring has started again at least once, however long one takes here.
    for (; saved < kServices || (mirrorings < 2 && saved < 1000); ++saved) {
        const int i = saved;
        if (mirroring.isIdle()) {
            RegisteredWebsite renamed = websites.websites().at(i);
            renamed.name = QStringLiteral("Renamed %1").arg(i);
            ASSERT_FALSE(websites.upsertInBackground(renamed));
            mirroring.request();
            ++mirrorings;
        }
        WorkflowShortcutLibraryStore& page = i % 2 == 0 ? hotkeys : builder;
        ASSERT_FALSE(page.upsert(libraryService(i))) << i;
        if (i % 10 == 5) {
            ASSERT_TRUE(
                std::holds_alternative<ShortcutLibraryImportResult>(page.importDocument(libraryImport(i))));
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }, 60000));
    websites.finishWrites();
    EXPECT_GT(mirrorings, 1);

    const QHash<QString, QJsonObject> onDisk = libraryOnDisk();
    for (int i = 0; i < saved; ++i) {
        EXPECT_TRUE(onDisk.contains(libraryService(i).id)) << "service " << i << " was lost";
        if (i % 10 == 5) {
            EXPECT_TRUE(std::any_of(onDisk.cbegin(), onDisk.cend(),
                                    [i](const QJsonObject& profile) {
                                        return profile.value("name").toString() ==
                                               QStringLiteral("Imported %1").arg(i);
                                    }))
                << "import " << i << " was lost";
        }
    }
    for (const RegisteredWebsite& site : websites.websites()) {
        const QString id = "website." + site.id.toString(QUuid::WithoutBraces).toLower();
        ASSERT_TRUE(onDisk.contains(id)) << site.name.toStdString() << " has no mirror";
        EXPECT_EQ(onDisk.value(id).value("name").toString(), site.name);
    }
    ASSERT_TRUE(eventually([&] {
        return hotkeys.profiles().size() == onDisk.size() && builder.profiles().size() == onDisk.size();
    })) << "a page does not show what another writer saved";
}

// The mirroring has written the websites' mirrors and the hot keys page has not heard of it yet (no
// event handled): a service saved there goes onto the file as the mirroring left it.
// A mirroring asked for while the sites are still read waits for them without holding the caller,
// and then mirrors them all: no mirror of an empty list takes the library's mirrors away.
TEST_F(ShortcutLibraryWritersTest, AMirroringAskedWhileTheSitesAreReadMirrorsThemOnceIn)
{
    writeWebsites(50);
    WebsiteStore::setBackgroundReadBytes(0);
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore websites(QDir(folder()).filePath("websites.json"));
    WebsiteLibraryMirroring mirroring(websites, folder());
    mirroring.request();
    EXPECT_FALSE(websites.isLoaded()) << "the request waited for the read";
    EXPECT_FALSE(mirroring.isIdle());
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    EXPECT_EQ(libraryOnDisk().size(), 50);
}

// A quit before a long websites file that turns out unreadable is read: the built-in sites standing
// in for it are not mirrored, and the library keeps every site's mirror as it was.
TEST_F(ShortcutLibraryWritersTest, AQuitBeforeAnUnreadableListIsReadLeavesTheLibraryAsItWas)
{
    writeWebsites(50);
    {
        WebsiteStore websites(QDir(folder()).filePath("websites.json"));
        WebsiteLibraryMirroring mirroring(websites, folder());
        mirroring.request();
        ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    }
    const QString library = QDir(folder()).filePath("shortcut-library.json");
    const QByteArray before = readWholeFile(library);
    ASSERT_EQ(libraryOnDisk().size(), 50);
    const QString path = QDir(folder()).filePath("websites.json");
    m_home.writeFile(".local/share/Quorlin Public/websites.json", readWholeFile(path).chopped(30));
    WebsiteStore::setBackgroundReadBytes(0);
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore websites(path);
    {
        WebsiteLibraryMirroring mirroring(websites, folder());
        mirroring.request();
        ASSERT_FALSE(websites.isLoaded());
    }
    EXPECT_TRUE(websites.listStandsIn());
    EXPECT_EQ(readWholeFile(library), before);
}

TEST_F(ShortcutLibraryWritersTest, ASaveBeforeThePageHearsOfTheMirroringKeepsTheMirrors)
{
    writeWebsites(50);
    WebsiteStore websites(QDir(folder()).filePath("websites.json"));
    WorkflowShortcutLibraryStore hotkeys(folder());
    WebsiteLibraryMirroring mirroring(websites, folder());
    mirroring.request();
    const QDeadlineTimer deadline(30000);
    while (libraryOnDisk().size() != 50 && !deadline.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the worker writes; no event is handled
    }
    ASSERT_EQ(libraryOnDisk().size(), 50);
    ASSERT_FALSE(hotkeys.upsert(libraryService(0)));
    EXPECT_EQ(libraryOnDisk().size(), 51);
    EXPECT_EQ(hotkeys.profiles().size(), 51);
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    EXPECT_EQ(libraryOnDisk().size(), 51);
}

// The hot keys page and the command builder, each reading in the background, borrow the one decoded
// copy of the library (and the builder's classifying index) from its owner. A service saved in the
// builder's sheet while the owner holds only that copy is on the file with every mirror, and both
// show it, still from one copy; a mirroring that renames a site while both hold that copy leaves
// the service, and both show the new name.
TEST_F(ShortcutLibraryWritersTest, ThePagesBorrowOneDecodedCopyThroughAnEditAndAMirroring)
{
    using Store = WorkflowShortcutLibraryStore;
    writeWebsites(200);
    WebsiteStore websites(QDir(folder()).filePath("websites.json"));
    WebsiteLibraryMirroring mirroring(websites, folder());
    mirroring.request();
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    Store hotkeys(folder(), systemClock(), nullptr, Store::Reading::inBackground);
    Store builder(folder(), systemClock(), nullptr, Store::Reading::inBackground,
                  Store::Classifying::whenRead);
    ASSERT_TRUE(eventually([&] { return hotkeys.isLoaded() && builder.isLoaded(); }));
    ASSERT_EQ(hotkeys.profiles().size(), 200);
    EXPECT_EQ(&hotkeys.profiles(), &builder.profiles()) << "each page holds a copy of its own";
    EXPECT_EQ(hotkeys.destinationIndex(), builder.destinationIndex());

    // Held once, decoded. A mirroring with nothing to change, and a look at the file's objects,
    // make them again only for as long as they need them.
    const std::shared_ptr<ShortcutLibraryFile> owner = ShortcutLibraryFile::open(folder());
    owner->holdDecodedOnly();
    ASSERT_TRUE(owner->holdsDecodedOnly());
    mirroring.request();
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    EXPECT_EQ(owner->snapshot().profiles.size(), 200);
    EXPECT_TRUE(owner->holdsDecodedOnly()) << "the library is held twice until its next change";
    // The save writes the file's objects made again from the decoded copy.
    ASSERT_FALSE(builder.upsert(libraryService(1)));
    EXPECT_EQ(libraryOnDisk().size(), 201);
    EXPECT_TRUE(libraryOnDisk().contains(libraryService(1).id));
    ASSERT_TRUE(eventually([&] { return hotkeys.profiles().size() == 201; }));
    EXPECT_EQ(&hotkeys.profiles(), &builder.profiles());
    EXPECT_EQ(hotkeys.profiles().last(), libraryService(1));

    RegisteredWebsite renamed = websites.websites().at(7);
    renamed.name = QStringLiteral("Renamed while shown");
    ASSERT_FALSE(websites.upsertInBackground(renamed));
    mirroring.request();
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    websites.finishWrites();
    const QString mirrorID = "website." + renamed.id.toString(QUuid::WithoutBraces).toLower();
    EXPECT_EQ(libraryOnDisk().value(mirrorID).value("name").toString(), renamed.name);
    EXPECT_TRUE(libraryOnDisk().contains(libraryService(1).id));
    for (Store* page : {&hotkeys, &builder}) {
        ASSERT_TRUE(eventually([&] {
            return std::any_of(page->profiles().cbegin(), page->profiles().cend(),
                               [&](const CustomShortcutProfile& profile) {
                                   return profile.id == mirrorID && profile.name == renamed.name;
                               });
        })) << "a page still shows the name from before the mirroring";
        EXPECT_TRUE(page->profiles().contains(libraryService(1)));
    }
    EXPECT_EQ(&hotkeys.profiles(), &builder.profiles());
}

// A key this version does not read (a newer program's) keeps the file's own objects held after a
// page read the library in the background: the next save writes the key back as it was.
TEST_F(ShortcutLibraryWritersTest, AKeyThisVersionDoesNotReadOutlivesABackgroundReadAndASave)
{
    using Store = WorkflowShortcutLibraryStore;
    QJsonObject newer = ShortcutLibraryJson::encodeProfile(libraryService(0));
    newer.insert("colourOfTheDay", "teal");
    m_home.writeFile(".local/share/Quorlin Public/shortcut-library.json",
                     QuorlinJson::encode(QJsonArray{newer}));
    Store hotkeys(folder(), systemClock(), nullptr, Store::Reading::inBackground);
    ASSERT_TRUE(eventually([&] { return hotkeys.isLoaded(); }));
    ASSERT_EQ(hotkeys.profiles().size(), 1);
    // Asked here as well as after the reading: whichever comes first looks at the file's objects.
    const std::shared_ptr<ShortcutLibraryFile> owner = ShortcutLibraryFile::open(folder());
    owner->holdDecodedOnly();
    EXPECT_FALSE(owner->holdsDecodedOnly());
    ASSERT_FALSE(hotkeys.upsert(libraryService(1)));
    EXPECT_EQ(libraryOnDisk().value(libraryService(0).id).value("colourOfTheDay").toString(), "teal");
    EXPECT_TRUE(libraryOnDisk().contains(libraryService(1).id));
}

// The mirroring runs on a thread of its own: it ends while Qt's shared pool, which painting waits
// for, is full.
TEST_F(ShortcutLibraryWritersTest, TheMirroringEndsWhileQtsSharedPoolIsBusy)
{
    writeWebsites(10);
    WebsiteStore websites(QDir(folder()).filePath("websites.json"));
    WebsiteLibraryMirroring mirroring(websites, folder());
    const GlobalPoolBlock busy;
    mirroring.request();
    ASSERT_TRUE(eventually([&] { return mirroring.isIdle(); }));
    EXPECT_EQ(libraryOnDisk().size(), 10);
}

} // namespace

// The builder's classifying index over a library's contents makes a profile of a service only as
// it claims a step; what it claims is what the whole list, made into profiles, claims.
TEST(ShortcutLibraryContentsTest, TheClassifyingIndexClaimsWhatTheServicesMadeProfilesClaim)
{
    using Kind = WorkflowStep::Kind;
    CustomShortcutProfile site;
    site.id = QStringLiteral("website.one");
    site.name = QStringLiteral("Wiki");
    site.webHosts = {QStringLiteral("Wiki.Example")};
    site.webURL = QStringLiteral("https://Wiki.Example/");
    site.shortcuts = {{QStringLiteral("r"), QStringLiteral("Search"), QStringLiteral("slash"), {}, 0}};
    CustomShortcutProfile second = site;
    second.id = QStringLiteral("website.two");
    second.name = QStringLiteral("Second wiki");
    const QList<CustomShortcutProfile> services{libraryService(1), site, second, libraryService(2)};
    const ShortcutLibraryContents contents(services, 1);
    const QList<WorkflowShortcutProfile> made = ShortcutLibraryMerging::destinationProfiles(services);
    for (const WorkflowStep& step : QList<WorkflowStep>{{Kind::openURL, "https://wiki.example/x"},
                                                        {Kind::openURL, "https://deep.WIKI.example/"},
                                                        {Kind::openURL, "https://other.example/"},
                                                        {Kind::openApplication, "/opt/tool2.desktop"},
                                                        {Kind::openApplication, "/opt/none.desktop"}}) {
        SCOPED_TRACE(step.value.toStdString());
        WorkflowDefinition command;
        command.steps = {step};
        EXPECT_EQ(WorkflowDestinationClassifier::classifyIndexed(command, *contents.destinations()),
                  WorkflowDestinationClassifier::classify(command, made));
        EXPECT_EQ(contents.destinations()->claiming(step.kind, step.value).has_value(),
                  step.value.contains("wiki", Qt::CaseInsensitive) || step.value.contains("tool2"));
    }
    EXPECT_EQ(contents.destinations()->claiming(Kind::openURL, "https://wiki.example/")->suggestions.size(),
              1);
}
