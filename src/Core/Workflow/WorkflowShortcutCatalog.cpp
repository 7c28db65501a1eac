#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include <QUrl>

namespace WorkflowShortcutCatalog {

const QList<WorkflowShortcutProfile>& profiles()
{
    static const QList<WorkflowShortcutProfile> builtIn{
        {"notion", "Notion", "square.grid.2x2", {"notion"}, {"notion.so", "notion.com"}},
    };
    return builtIn;
}

std::optional<WorkflowShortcutProfile> profile(const QString& id)
{
    for (const WorkflowShortcutProfile& candidate : profiles()) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

QString hostOf(const QString& address)
{
    QString text = address;
    text.replace(QStringLiteral("{query}"), QStringLiteral("test"));
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() ? url.host().toLower() : QString();
}

qsizetype applicationScore(const WorkflowShortcutProfile& profile, const QString& path)
{
    QString text = path.toLower();
    text.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    qsizetype best = 0;
    for (const QString& alias : profile.applicationAliases) {
        const QString lowered = alias.toLower();
        if (!lowered.isEmpty() && text.contains(lowered)) {
            best = std::max(best, lowered.size());
        }
    }
    return best;
}

qsizetype webScore(const WorkflowShortcutProfile& profile, const QString& address)
{
    const QString host = hostOf(address);
    if (host.isEmpty()) {
        return 0;
    }
    qsizetype best = 0;
    for (const QString& webHost : profile.webHosts) {
        const QString lowered = webHost.toLower();
        if (!lowered.isEmpty() && (host == lowered || host.endsWith(QLatin1Char('.') + lowered))) {
            best = std::max(best, lowered.size());
        }
    }
    return best;
}

QList<WorkflowShortcutProfile> matching(WorkflowStep::Kind kind, const QString& value)
{
    if (value.isEmpty() ||
        (kind != WorkflowStep::Kind::openApplication && kind != WorkflowStep::Kind::openURL)) {
        return {};
    }
    QList<qsizetype> scores;
    qsizetype best = 0;
    for (const WorkflowShortcutProfile& candidate : profiles()) {
        const qsizetype score = kind == WorkflowStep::Kind::openApplication
                                    ? applicationScore(candidate, value)
                                    : webScore(candidate, value);
        scores.append(score);
        best = std::max(best, score);
    }
    QList<WorkflowShortcutProfile> found;
    for (qsizetype i = 0; best > 0 && i < profiles().size(); ++i) {
        if (scores[i] == best) {
            found.append(profiles()[i]);
        }
    }
    return found;
}

} // namespace WorkflowShortcutCatalog
