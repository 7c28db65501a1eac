#pragma once

#include "Models/Snippet.h"
#include "Platform/DataFile.h"

#include <QList>
#include <QObject>

// The saved snippets, read once at start. The store never writes "snippets.json".
class SnippetStore : public QObject {
    Q_OBJECT

public:
    explicit SnippetStore(const QString& baseDirectory, QObject* parent = nullptr);

    const QList<Snippet>& snippets() const { return m_snippets; }

signals:
    void snippetsChanged();

private:
    DataFile m_file;
    QList<Snippet> m_snippets;
};
