#include "Services/WorkflowBuilderSessionStore.h"

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Platform/DataFile.h"
#include "Platform/RegularFile.h"

#include <QDebug>
#include <QDir>

namespace {

// A session is a handful of drafts; anything far larger is not one of ours.
constexpr qint64 maximumSessionSize = 16 * 1024 * 1024;

} // namespace

WorkflowBuilderSessionStore::WorkflowBuilderSessionStore(QString filePath)
    : m_file(std::make_shared<DataFile>(std::move(filePath)))
{}

QString WorkflowBuilderSessionStore::filePath() const
{
    return m_file->path();
}

WorkflowBuilderSessionStore WorkflowBuilderSessionStore::inDataFolder(const QString& dataFolder)
{
    return WorkflowBuilderSessionStore(QDir(dataFolder).filePath(QString::fromLatin1(fileName)));
}

bool WorkflowBuilderSessionStore::save(const WorkflowBuilderSessionSnapshot& snapshot) const
{
    QString error;
    // The one writer of the file keeps every address with a user or password in it out.
    if (m_file->write(QuorlinJson::encode(snapshot.withoutAddressCredentials().toJson()), &error)) {
        return true;
    }
    qWarning().noquote()
        << QStringLiteral("Quorlin: unable to preserve workflow builder draft: %1").arg(error);
    return false;
}

std::optional<WorkflowBuilderSessionSnapshot> WorkflowBuilderSessionStore::load() const
{
    const RegularFile::Result file = RegularFile::read(m_file->path(), maximumSessionSize);
    if (file.status == RegularFile::Status::missing) {
        return std::nullopt;
    }
    if (!file.ok()) {
        m_file->markUnreadable(file.error, file.problem);
        return std::nullopt;
    }
    try {
        return WorkflowBuilderSessionSnapshot::fromJson(JsonRead::parse(file.bytes));
    } catch (const JsonReadError& error) {
        m_file->markUnreadable(error.message(), error.problem(m_file->path()));
        return std::nullopt;
    }
}
