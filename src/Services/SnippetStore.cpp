/*
 * Loads the saved snippets once, in the constructor, through a data file opened read-only; when no
 * list can be read, the store starts empty.
 */
#include "Services/SnippetStore.h"

#include "Core/TextStoreJson.h"

#include <QDir>

SnippetStore::SnippetStore(const QString& baseDirectory, QObject* parent)
    : QObject(parent), m_file(QDir(baseDirectory).filePath(QStringLiteral("snippets.json")), systemClock(),
                              DataFile::Use::readOnly)
{
    m_snippets = m_file.readJson<QList<Snippet>>(TextStoreJson::decodeSnippets).value_or(QList<Snippet>());
}
