#include "Services/WorkflowBuilderSessionStore.h"

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Platform/DataFile.h"
#include "Platform/RegularFile.h"
#include "Services/DeferredFileWriter.h"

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

QByteArray WorkflowBuilderSessionStore::encoded(const WorkflowBuilderSessionSnapshot& snapshot)
{
    // The one writer of the file keeps every address with a user or password in it out.
    return QuorlinJson::encode(snapshot.withoutAddressCredentials().toJson());
}

void WorkflowBuilderSessionStore::logFailure(const QString& error)
{
    qWarning().noquote()
        << QStringLiteral("Quorlin: unable to preserve workflow builder draft: %1").arg(error);
}

bool WorkflowBuilderSessionStore::save(const WorkflowBuilderSessionSnapshot& snapshot) const
{
    QString error;
    if (m_file->write(encoded(snapshot), &error)) {
        return true;
    }
    logFailure(error);
    return false;
}

WorkflowBuilderSessionWriter::WorkflowBuilderSessionWriter(WorkflowBuilderSessionStore store, QObject* parent)
    : QObject(parent), m_store(std::move(store))
{
    m_writer = std::make_unique<DeferredFileWriter>(
        *m_store.m_file, QStringLiteral("workflow builder session"),
        [this]() -> DeferredFileWriter::Encode {
            return [snapshot = m_latest] { return WorkflowBuilderSessionStore::encoded(snapshot); };
        },
        0);
    m_writer->setFailureLog(&WorkflowBuilderSessionStore::logFailure);
}

WorkflowBuilderSessionWriter::~WorkflowBuilderSessionWriter() = default;

void WorkflowBuilderSessionWriter::save(const WorkflowBuilderSessionSnapshot& snapshot)
{
    m_latest = snapshot;
    // Handed to the worker on the next turn of the event loop: several saves of one step (a
    // stored draft, then the session) make one write.
    m_writer->schedule();
}

void WorkflowBuilderSessionWriter::flush()
{
    m_writer->flush();
}

bool WorkflowBuilderSessionWriter::isPending() const
{
    return m_writer->isPending();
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
