/*
 * Decides whether a query asks to quit something and builds the rows for it. The filter runs
 * first: an absent result gives no rows, an empty name lets every quittable application through,
 * and another name is matched against the application names. Path normalization stands apart from
 * this flow and uses the file system to resolve links.
 */
#include "Core/RunningApplicationQuitPolicy.h"

#include "Models/InterfaceText.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchScorer.h"

#include <QDir>
#include <QFileInfo>

namespace RunningApplicationQuitPolicy {

namespace {

QString trimmedBlanks(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start))) {
        ++start;
    }
    while (end > start && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

bool isQuittable(const RunningApplication& app, qint32 ownProcessId)
{
    // This program's own windows (the settings window, a sheet) carry no desktop-file id and may
    // be named anything: they are known by their process.
    if (ownProcessId > 0 && app.processId == ownProcessId) {
        return false;
    }
    // Without a desktop-file id there is nothing to look up in the exclusion set, so the
    // application counts as quittable.
    if (!app.desktopFileId || app.desktopFileId->isEmpty()) {
        return true;
    }
    return !excludedBundleIdentifiers().contains(*app.desktopFileId);
}

} // namespace

const QSet<QString>& excludedBundleIdentifiers()
{
    static const QSet<QString> identifiers{QStringLiteral("com.apple.finder")};
    return identifiers;
}

std::optional<QString> filter(const QString& query)
{
    const QString text = query.trimmed();
    const QString lower = text.toLower();
    static const QStringList words{QStringLiteral("終了"), QStringLiteral("しゅうりょう"),
                                   QStringLiteral("起動中"), QStringLiteral("きどうちゅう"),
                                   QStringLiteral("quit")};
    for (const QString& word : words) {
        if (lower == word) {
            return QString();
        }
        // A blank must follow the word, so "quitter" is no quit request. In "quit Fire" the
        // character at index 4 is a space, and the name is cut from `text` rather than `lower` to
        // keep its capital.
        if (lower.startsWith(word) && lower.size() > word.size() && lower.at(word.size()).isSpace()) {
            return trimmedBlanks(text.mid(word.size()));
        }
    }
    // Here the name comes first: "Firefoxを終了" has 10 units and the suffix 3, so the left 7 give
    // "Firefox". A bare suffix leaves no name and does not count as a request.
    for (const QString& suffix : {QStringLiteral("を終了"), QStringLiteral("をしゅうりょう")}) {
        if (text.endsWith(suffix)) {
            const QString name = trimmedBlanks(text.left(text.size() - suffix.size()));
            if (!name.isEmpty()) {
                return name;
            }
        }
    }
    return std::nullopt;
}

QList<SearchCandidate> candidates(const QString& query, const QList<RunningApplication>& running,
                                  qint32 ownProcessId, AppLanguage language)
{
    const auto name = filter(query);
    if (!name) {
        return {};
    }
    QList<SearchCandidate> rows;
    for (const RunningApplication& app : running) {
        if (!isQuittable(app, ownProcessId)) {
            continue;
        }
        // The match only decides whether the row stays; its score is dropped in favour of kScore.
        if (!name->isEmpty() && !SearchScorer::textScore(*name, app.name)) {
            continue;
        }
        SearchCandidate row;
        row.id = CandidateIdentifier::quit(app.desktopFileId.value_or(QString()), app.processId);
        row.title = language.text(UiText::quitRowTitle, {app.name});
        row.subtitle = language.text(UiText::quitRowSubtitle);
        row.kind = CandidateKind::command;
        row.action = CandidateActions::QuitApplication{app.processId, app.name, app.processStartTime,
                                                       app.executablePath};
        row.searchableText = app.name;
        if (app.desktopFilePath && !app.desktopFilePath->isEmpty()) {
            row.iconURL = QUrl::fromLocalFile(*app.desktopFilePath);
        }
        row.score = kScore;
        rows.append(row);
    }
    return rows;
}

QString normalizedPath(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    // canonicalFilePath() is empty for a path that does not exist, so such a path is only cleaned
    // as text: "/Apps/./Foo/" becomes "/apps/foo" and finally "apps/foo", a key for comparing, not
    // a path to open.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    QString normalized = QDir::cleanPath(resolved.isEmpty() ? path : resolved).toLower();
    qsizetype start = 0;
    qsizetype end = normalized.size();
    while (start < end && normalized.at(start) == QLatin1Char('/')) {
        ++start;
    }
    while (end > start && normalized.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    return normalized.mid(start, end - start);
}

} // namespace RunningApplicationQuitPolicy
