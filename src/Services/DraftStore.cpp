#include "Services/DraftStore.h"

#include "Core/Graphemes.h"
#include "Core/SensitiveTextPolicy.h"
#include "Core/TextStoreJson.h"

#include <QDebug>
#include <QDir>

DraftStore::DraftStore(const QString& baseDirectory, Clock clock, QObject* parent)
    : QObject(parent), m_file(QDir(baseDirectory).filePath(QStringLiteral("draft.json")), clock),
      m_clock(std::move(clock))
{
    const auto record = m_file.readJson<TextStoreJson::DraftRecord>(TextStoreJson::decodeDraft);
    if (record && !SensitiveTextPolicy::shouldExclude(record->text)) {
        m_text = record->text;
    }
}

void DraftStore::save(const QString& text, bool enabled)
{
    if (!enabled || SensitiveTextPolicy::shouldExclude(text)) {
        clear();
        return;
    }
    const QString capped = Graphemes::prefix(text, kMaximumCharacters);
    if (capped == m_text) {
        return;
    }
    m_text = capped;
    emit textChanged();
    persist();
}

void DraftStore::clear()
{
    if (!m_text.isEmpty()) {
        m_text.clear();
        emit textChanged();
    }
    // Also when nothing was restored: a file left from an earlier run (perhaps holding a secret
    // that was never loaded) must not outlive the user's request to forget the draft. This runs on
    // every keystroke while drafts are off, so the file is touched only until it is known gone.
    if (!m_fileMayExist) {
        return;
    }
    QString error;
    if (m_file.remove(&error)) {
        m_fileMayExist = false;
        m_removalFailureLogged = false;
    } else if (!m_removalFailureLogged) { // tried again on every keystroke, told once
        qWarning().noquote() << QStringLiteral("Quorlin: could not delete the draft (%1)").arg(error);
        m_removalFailureLogged = true;
    }
}

void DraftStore::persist()
{
    // A lost draft costs the user nothing they cannot retype, so failures stay quiet.
    m_fileMayExist = true;
    m_file.writeJson(TextStoreJson::encode(TextStoreJson::DraftRecord{m_text, m_clock()}));
}
