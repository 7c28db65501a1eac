#pragma once

#include "Core/Clock.h"
#include "Models/QuickCommandRule.h"
#include "Platform/DataFile.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// The quick commands in their stored order. Loading upgrades rules of earlier versions, drops
// duplicates, adds back missing built-in rules and applies the dated one-time changes once
// (remembered in "quick-commands-additions.json"). Every edit writes "quick-commands.json" whole.
class QuickCommandStore : public QObject {
    Q_OBJECT

public:
    explicit QuickCommandStore(const QString& baseDirectory, Clock clock = systemClock(),
                               QObject* parent = nullptr);

    const QList<QuickCommandRule>& rules() const { return m_rules; }
    // The description of the last failed save; absent after a successful one.
    const std::optional<QString>& lastError() const { return m_lastError; }
    QList<QuickCommandRule> fallbackRules() const;

    void setEnabled(const QUuid& id, bool enabled);
    void moveFallback(qsizetype from, qsizetype to);

    // The 18 built-in rules, built once per process (their ids differ between runs until saved).
    static const QList<QuickCommandRule>& defaultRules();
    // The built-in rules loading adds back when missing: every suffix rule and the new-task relay.
    static QList<QuickCommandRule> incrementalRules();
    // The text two rules share exactly when they do the same thing (id, switch and order aside).
    static QString semanticKey(const QuickCommandRule& rule);
    static QuickCommandRule migrate(QuickCommandRule rule);

    static inline const QString kReminderFallbackKey = QStringLiteral("2026-09-28.reminder-fallback");
    static inline const QString kAISearchFallbackKey = QStringLiteral("2026-09-28.chatgpt-web-fallback");
    static inline const QString kRemoveRelayFallbacksKey =
        QStringLiteral("2026-09-28.remove-relay-fallbacks");
    static inline const QString kFallbackOrderKey = QStringLiteral("2026-09-28.fallback-order");

signals:
    void rulesChanged();
    void lastErrorChanged();

private:
    void load();
    void normalizeAndPersist();
    void replaceFallbacks(const QList<QuickCommandRule>& fallbacks);
    void recordOneTimeAdditions(const QStringList& keys);
    void setLastError(const std::optional<QString>& error);

    DataFile m_file;
    DataFile m_additionsFile;
    QList<QuickCommandRule> m_rules;
    std::optional<QString> m_lastError;
};
