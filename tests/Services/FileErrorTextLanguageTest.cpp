/*
 * Each case provokes a real file failure in a temporary folder, through the stores, the importers,
 * the icon reader or the update backup, and returns the text a user would see. The test runs every
 * case once per language in a new folder and looks for letters of the other language instead of
 * comparing whole sentences. This catches system or parser messages that slip untranslated into a
 * text. A case whose operation unexpectedly succeeds returns an empty string, which the test
 * counts as a failure.
 */
#include "Models/StoreErrors.h"
#include "Platform/DataWriteGate.h"
#include "Services/UpdateDataBackupService.h"
#include "Services/WebsiteIconCropProcessor.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file error as the user meets it, in the interface's language, with the path it names.
struct FileErrorCase {
    const char* name;
    // The folder exists and is new for each call, so a case may damage it without tidying up. It
    // has to provoke the error again every time, as nothing is kept between the two languages.
    std::function<QString(const QString& folder, AppLanguage language)> describe;
};

// Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a writer
// and hang the test, so the code under test has to notice the file type and give an error instead.
QString fileErrorFifo(const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

// The folder must exist already. The path is returned so that a case can create the file and pass
// it on in one expression.
QString fileErrorFile(const QString& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// The read gives either a command or an error. get_if yields null for a command, and the empty
// string then tells the test that no error occurred.
QString commandImportError(const QString& path, AppLanguage language)
{
    const auto read = WorkflowStore::readSharedFile(path);
    const auto* error = std::get_if<WorkflowStoreError>(&read);
    return error ? error->errorDescription(language) : QString();
}

// The store lives in the same folder as the file it imports, and is built only after the case has
// made that file, since the path is an argument.
QString libraryImportError(const QString& folder, const QString& path, AppLanguage language)
{
    WorkflowShortcutLibraryStore store(folder);
    const auto imported = store.importFile(path);
    const auto* failure = std::get_if<ShortcutLibraryFailure>(&imported);
    return failure ? failure->description(language) : QString();
}

// The problem is asked for right after construction, so the case has to put the bad file in place
// before calling this.
QString websitesFileError(const QString& folder, AppLanguage language)
{
    WebsiteStore store(folder + "/websites.json");
    return store.unreadableFile().text(language);
}

// The fixed id lets a case remove the same command it added.
WorkflowDefinition fileErrorCommand()
{
    WorkflowDefinition definition;
    definition.id = "mine";
    definition.name = "Mine";
    definition.steps = {{WorkflowStep::Kind::copyText, "x"}};
    return definition;
}

QString commandStoreError(const std::optional<WorkflowStoreError>& error, AppLanguage language)
{
    return error ? error->errorDescription(language) : QString();
}

// The backup before a new version, made into `root`, with `copy` doing the copying.
QString updateBackupError(const QString& folder, const QString& root, AppLanguage language,
                          const UpdateDataBackupService::CopyItem& copy = UpdateDataBackupService::copyItem)
{
    // The plan lists websites.json as present, so the file has to exist for the backup to get as
    // far as copying it.
    fileErrorFile(folder, "websites.json", "{}");
    UpdateDataBackupService::Plan plan;
    plan.currentVersion = "2.0-1";
    plan.dataFolder = folder;
    plan.present = {"websites.json"};
    plan.root = root;
    plan.name = "backup-now";
    // The default copy does real copying. Passing another one makes a copy fail without depending
    // on file permissions.
    return UpdateDataBackupService::run(plan, copy).problem.text(language);
}

const FileErrorCase kFileErrorCases[] = {
    {"command store saving when its folder is gone",
     [](const QString& folder, AppLanguage language) {
         // The store is built while its folder is still usable, so the obstacle is met by the save
         // and not by the start. A plain file under the folder's name then keeps the folder from
         // being made again.
         WorkflowStore store(folder);
         QDir(folder + "/Workflows").removeRecursively();
         fileErrorFile(folder, "Workflows", "a file where the folder should be");
         return commandStoreError(store.add(fileErrorCommand()), language);
     }},
    {"command store whose order cannot be kept",
     [](const QString& folder, AppLanguage language) {
         WorkflowStore store(folder);
         // A folder takes the place of the order file. It needs something inside, because an empty
         // folder could be removed or replaced, while a filled one makes the write fail.
         QFile::remove(store.orderFile());
         QDir().mkpath(store.orderFile());
         fileErrorFile(store.orderFile(), "inside", "keeps the folder from being replaced");
         return commandStoreError(store.add(fileErrorCommand()), language);
     }},
    {"command store deleting while writes are refused",
     [](const QString& folder, AppLanguage language) {
         WorkflowStore store(folder);
         // The command is added before the gate closes, otherwise there would be nothing to remove
         // and a different error could result.
         EXPECT_EQ(store.add(fileErrorCommand()), std::nullopt);
         DataWriteGate::shared().hold({folder + "/Workflows"});
         DataWriteGate::shared().refuse("the backup failed");
         const QString text = commandStoreError(store.remove("mine"), language);
         // The gate is shared by the whole process, so it has to be released before returning, or
         // writes in later cases would be affected. The text is taken before that.
         DataWriteGate::shared().release();
         return text;
     }},
    {"update backup whose folder cannot be made",
     [](const QString& folder, AppLanguage language) {
         // The backup root lies below a plain file, so making the folder fails whatever the
         // permissions are.
         fileErrorFile(folder, "blocked", "a file where the folder should be");
         return updateBackupError(folder, folder + "/blocked/backups", language);
     }},
    {"update backup that cannot copy a file",
     [](const QString& folder, AppLanguage language) {
         // The copy fails with an English message, as a system error would. The Japanese text must
         // not pass that message on, which the check for Latin letters would reveal.
         return updateBackupError(folder, folder + "/backups", language,
                                  [](const QString& from, const QString&, QString* error) {
                                      *error = "cannot copy " + from + ": Permission denied";
                                      return false;
                                  });
     }},
    {"command import of a named pipe",
     [](const QString& folder, AppLanguage language) {
         return commandImportError(fileErrorFifo(folder, "shared.quorlin-command"), language);
     }},
    {"command import of a link to itself",
     [](const QString& folder, AppLanguage language) {
         // The link's target is its own relative name, so resolving it never reaches a file and
         // the system gives up with an error.
         const QString path = folder + "/loop.quorlin-command";
         ::symlink("loop.quorlin-command", QFile::encodeName(path).constData());
         return commandImportError(path, language);
     }},
    {"library import that is not JSON",
     [](const QString& folder, AppLanguage language) {
         // The text breaks off inside an array, so the parser itself fails. The case with [1, 2]
         // further down parses well and fails only because its top level is a list.
         return libraryImportError(folder, fileErrorFile(folder, "hotkeys.json", "{\"services\": [1,"),
                                   language);
     }},
    {"library import of a named pipe",
     [](const QString& folder, AppLanguage language) {
         return libraryImportError(folder, fileErrorFifo(folder, "hotkeys.json"), language);
     }},
    {"library import of JSON of another shape",
     [](const QString& folder, AppLanguage language) {
         return libraryImportError(folder, fileErrorFile(folder, "hotkeys.json", "[1, 2]"), language);
     }},
    {"icon picture that is a named pipe",
     [](const QString& folder, AppLanguage language) {
         const auto image = WebsiteIconCropProcessor::validatedImage(fileErrorFifo(folder, "icon.png"));
         // A picture that was read holds no IconFileReadError, and neither would another kind of
         // failure, so only the file error gives a text.
         const auto* error = std::get_if<IconFileReadError>(&image);
         return error ? error->problem.text(language) : QString();
     }},
    {"websites.json that links to itself",
     [](const QString& folder, AppLanguage language) {
         ::symlink("websites.json", QFile::encodeName(folder + "/websites.json").constData());
         return websitesFileError(folder, language);
     }},
    {"websites.json that is not JSON",
     [](const QString& folder, AppLanguage language) {
         fileErrorFile(folder, "websites.json", "{\"websites\": [");
         return websitesFileError(folder, language);
     }},
    {"websites.json written where a folder is a file",
     [](const QString& folder, AppLanguage language) {
         fileErrorFile(folder, "blocked", "a file where the folder should be");
         // Here construction is not what is tested: the error comes from upsert, which has to save
         // below a path where a file blocks the folder.
         WebsiteStore store(folder + "/blocked/websites.json");
         RegisteredWebsite site;
         // The site is given an id, a name and a full https address so that the write is what
         // fails, not the check of the entry.
         site.id = QUuid::createUuid();
         site.name = "Mine";
         site.urlString = "https://mine.example";
         const auto failure = store.upsert(site);
         return failure ? description(*failure, language) : QString();
     }},
};

// Error texts about files read in the interface's language: the Japanese ones carry no English words
// (only the path they name and the names JSON, URL), and the English ones no Japanese.
TEST(FileErrorTextLanguageTest, FileErrorsReadInTheInterfaceLanguageWholly)
{
    // One Latin letter is enough to fail a Japanese text. The other pattern covers hiragana and
    // katakana (3040 to 30FF) and the common kanji (4E00 to 9FFF), but not Japanese punctuation.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    for (const FileErrorCase& c : kFileErrorCases) {
        SCOPED_TRACE(c.name);
        for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            // A new home for each language as well as each case, because describe leaves pipes,
            // links and blocked folders behind that would make a second run meet other errors.
            TemporaryHome home;
            const QString folder = home.dataFolder();
            QDir().mkpath(folder);
            const QString text = c.describe(folder, language);
            // Without this check, an operation that succeeded would pass both letter checks with
            // its empty text.
            ASSERT_FALSE(text.isEmpty());
            if (language == AppLanguage::japanese) {
                // Work on a copy, so that a failure message can still show the full text.
                QString words = text;
                // The path the text names, then the names the Japanese texts keep.
                words.remove(QRegularExpression(QRegularExpression::escape(folder) + "[/A-Za-z0-9_.-]*"));
                // The first removal takes whole paths below the test folder, with the folder name
                // escaped so that its dots match only dots. This one takes file names that are
                // still there with a slash before them, such as /websites.json. The name /blocked
                // has no extension, so it needs its own removal.
                words.remove(
                    QRegularExpression(QStringLiteral("/[A-Za-z0-9_.-]+\\.(json|png|quorlin-command)")));
                words.remove(QStringLiteral("/blocked"));
                words.remove(QStringLiteral("JSON"));
                EXPECT_FALSE(words.contains(latin)) << text.toStdString();
            } else {
                // The English text is checked as it stands, since the names the cases create
                // contain no Japanese.
                EXPECT_FALSE(text.contains(japanese)) << text.toStdString();
            }
        }
    }
}

} // namespace
