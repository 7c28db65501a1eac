#include "Services/WorkflowShortcutLibraryStore.h"

#include "Core/QuorlinJson.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/TextTable.h"
#include "Platform/RegularFile.h"
#include "Services/StoreLog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>

namespace {

using Kind = ShortcutLibraryFailure::Kind;

constexpr TextEntry<Kind> kLibraryFailureTexts[] = {
    {Kind::emptyName, "サービス名を入力してください。", "Enter a service name."},
    {Kind::noValidShortcut, "少なくとも1件、名前と正しいショートカットを入力してください。",
     "Enter at least one row with a name and a valid shortcut."},
    {Kind::invalidIcon, "5MB以下・4096px以下の正しい画像ファイルを選択してください。",
     "Choose a valid image file of at most 5 MB and 4096 px."},
    {Kind::writeFailed, "ショートカットライブラリを保存できませんでした：%1",
     "The shortcut library could not be saved: %1"},
    {Kind::importRefused, "%1", nullptr},
    {Kind::unreadableDocument, "JSONを読み込めませんでした：%1", "The JSON could not be read: %1"},
};

constexpr qint64 kMaximumIconBytes = 5'000'000;
constexpr int kMaximumIconSide = 4096;
// Enough for a 4096 × 4096 image with four bytes a pixel; a file that claims more is refused
// before its pixels are allocated.
constexpr int kIconAllocationLimitMB = 80;

ShortcutLibraryFailure failure(Kind kind, const QString& detail = {})
{
    return {kind, detail, std::nullopt, {}};
}

bool hasValidRow(const CustomShortcutProfile& profile)
{
    for (const CustomShortcutEntry& row : profile.shortcuts) {
        if (!row.title.trimmed().isEmpty() && WorkflowShortcut::parse(row.shortcut, true)) {
            return true;
        }
    }
    return false;
}

QString iconFileName(const QString& profileId)
{
    QString name;
    for (const QChar c : profileId) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('_') || c == QLatin1Char('-');
        name += allowed ? c : QLatin1Char('-');
    }
    return name + QStringLiteral(".png");
}

} // namespace

QString ShortcutLibraryFailure::description(AppLanguage language) const
{
    if (kind == Kind::importRefused && importError) {
        return importError->description(language);
    }
    if (kind == Kind::unreadableDocument && problem.isSet()) {
        return problem.text(language);
    }
    // A write's problem in the interface's words; the detail (the log's) otherwise.
    return tableText(kLibraryFailureTexts, kind, language,
                     {problem.isSet() ? problem.text(language) : detail});
}

WorkflowShortcutLibraryStore::WorkflowShortcutLibraryStore(const QString& dataFolder, Clock clock,
                                                           QObject* parent)
    : QObject(parent),
      m_file(QDir(dataFolder).filePath(QStringLiteral("shortcut-library.json")), std::move(clock)),
      m_iconFolder(QDir(dataFolder).filePath(QStringLiteral("Hotkey Icons")))
{
    const auto decoded = m_file.readJson<QList<CustomShortcutProfile>>(&ShortcutLibraryJson::decode);
    if (decoded) {
        m_profiles = *decoded;
    }
}

bool WorkflowShortcutLibraryStore::persist(QString* error)
{
    return m_file.writeJson(ShortcutLibraryJson::encode(m_profiles), error);
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::store(QList<CustomShortcutProfile> profiles)
{
    const QList<CustomShortcutProfile> previous = m_profiles;
    m_profiles = std::move(profiles);
    QString error;
    if (!persist(&error)) {
        m_profiles = previous;
        StoreLog::persistFailed(QStringLiteral("shortcut library"), error);
        return ShortcutLibraryFailure{Kind::writeFailed, error, std::nullopt, m_file.writeProblem()};
    }
    emit profilesChanged();
    return std::nullopt;
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::upsert(const CustomShortcutProfile& profile)
{
    if (profile.name.trimmed().isEmpty()) {
        return failure(Kind::emptyName);
    }
    if (!hasValidRow(profile)) {
        return failure(Kind::noValidShortcut);
    }
    QList<CustomShortcutProfile> updated = m_profiles;
    const auto found = std::find_if(updated.begin(), updated.end(), [&](const CustomShortcutProfile& stored) {
        return stored.id == profile.id;
    });
    if (found != updated.end()) {
        *found = profile;
    } else {
        updated.append(profile);
    }
    return store(updated);
}

void WorkflowShortcutLibraryStore::removeProfile(const QString& id)
{
    const qsizetype removed =
        m_profiles.removeIf([&](const CustomShortcutProfile& profile) { return profile.id == id; });
    if (removed == 0) {
        return;
    }
    QString error;
    if (!persist(&error)) {
        StoreLog::persistFailed(QStringLiteral("shortcut library"), error);
    }
    emit profilesChanged();
}

std::variant<QString, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::saveCustomIcon(const QString& sourcePath, const QString& profileId)
{
    const RegularFile::Result read = RegularFile::read(sourcePath, kMaximumIconBytes);
    if (!read.ok() || read.bytes.isEmpty()) {
        return failure(Kind::invalidIcon);
    }
    QBuffer buffer;
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kIconAllocationLimitMB);
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > kMaximumIconSide || declared.height() > kMaximumIconSide)) {
        return failure(Kind::invalidIcon);
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > kMaximumIconSide ||
        image.height() > kMaximumIconSide) {
        return failure(Kind::invalidIcon);
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        return failure(Kind::invalidIcon);
    }
    const QString path = QDir(m_iconFolder).filePath(iconFileName(profileId));
    DataFile file(path);
    QString error;
    if (!file.write(png, &error)) {
        return ShortcutLibraryFailure{Kind::writeFailed, error, std::nullopt, file.writeProblem()};
    }
    return path;
}

std::optional<CustomShortcutProfile>
WorkflowShortcutLibraryStore::additionalProfile(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::additionalProfile(m_profiles, builtIn);
}

QList<CustomShortcutEntry>
WorkflowShortcutLibraryStore::editableShortcuts(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::editableShortcuts(m_profiles, builtIn);
}

WorkflowShortcutProfile
WorkflowShortcutLibraryStore::effectiveProfile(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::effectiveProfile(m_profiles, builtIn);
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::saveEditableShortcuts(const QList<CustomShortcutEntry>& rows,
                                                    const WorkflowShortcutProfile& builtIn,
                                                    const std::optional<QString>& applicationPath)
{
    return upsert(ShortcutLibraryMerging::extensionToSave(m_profiles, rows, builtIn, applicationPath));
}

QList<WorkflowShortcutProfile> WorkflowShortcutLibraryStore::matching(WorkflowStep::Kind kind,
                                                                      const QString& value) const
{
    return ShortcutLibraryMerging::matching(m_profiles, kind, value);
}

QList<WorkflowShortcutProfile>
WorkflowShortcutLibraryStore::matchingIncludingCatalog(WorkflowStep::Kind kind, const QString& value) const
{
    return ShortcutLibraryMerging::matchingIncludingCatalog(m_profiles, kind, value);
}

QList<WorkflowShortcutProfile> WorkflowShortcutLibraryStore::destinationProfiles() const
{
    return ShortcutLibraryMerging::destinationProfiles(m_profiles);
}

void WorkflowShortcutLibraryStore::synchronizeWebsiteProfiles(
    const QList<RegisteredWebsite>& websites, const ShortcutLibraryMirror::IconLocation& iconLocation)
{
    // One mirror rule for the whole program: the window's mirror and this store share it.
    const QJsonArray mirrored =
        ShortcutLibraryMirror::mirrored(ShortcutLibraryJson::encode(m_profiles), websites, iconLocation);
    try {
        m_profiles = ShortcutLibraryJson::decode(mirrored);
    } catch (const JsonReadError& error) {
        qWarning().noquote() << QStringLiteral("Quorlin: unable to mirror websites: %1").arg(error.message());
        return;
    }
    QString error;
    if (!persist(&error)) {
        StoreLog::persistFailed(QStringLiteral("shortcut library"), error);
    }
    emit profilesChanged();
}

std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::importDocument(const ShortcutLibraryImportDocument& document)
{
    const auto validated = document.validatedProfiles();
    if (const auto* error = std::get_if<ShortcutLibraryImportError>(&validated)) {
        return ShortcutLibraryFailure{Kind::importRefused, {}, *error, {}};
    }
    ShortcutLibraryImportResult result;
    const QList<CustomShortcutProfile> merged = ShortcutLibraryMerging::mergingImport(
        m_profiles, std::get<QList<CustomShortcutProfile>>(validated), result);
    if (auto failed = store(merged)) {
        return *failed;
    }
    return result;
}

std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::importFile(const QString& path)
{
    const RegularFile::Result read = RegularFile::read(path, ShortcutLibraryImportDocument::maximumFileSize);
    if (read.status == RegularFile::Status::tooLarge) {
        return ShortcutLibraryFailure{
            Kind::importRefused,
            {},
            ShortcutLibraryImportError{ShortcutLibraryImportError::Kind::fileTooLarge, {}, {}},
            {}};
    }
    if (!read.ok()) {
        return ShortcutLibraryFailure{Kind::unreadableDocument, read.error, std::nullopt, read.problem};
    }
    try {
        return importDocument(ShortcutLibraryImportDocument::decode(read.bytes));
    } catch (const JsonReadError& error) {
        return ShortcutLibraryFailure{Kind::unreadableDocument, error.message(), std::nullopt,
                                      error.problem(path)};
    }
}

QByteArray WorkflowShortcutLibraryStore::templateBytes()
{
    return QuorlinJson::encode(ShortcutLibraryImportDocument::templateDocument().encode());
}
