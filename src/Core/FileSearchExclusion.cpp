/*
 * Judges paths by their text alone, without touching the disk. isExcluded tidies the path once,
 * tries the folder entries, and compares extensions only when none of them matches. Callers of
 * isExcludedByFolder must pass a path already run through standardizedPath, since it does no
 * tidying itself.
 */
#include "Core/FileSearchExclusion.h"

#include <QDir>

namespace FileSearchExclusion {

namespace {

QString expandedTilde(const QString& path)
{
    // Only a bare "~" or a leading "~/" is expanded; "~name/x" stays as typed. Dropping one
    // character keeps the slash after the home folder.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

QString trimmedOfDots(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char('.')) {
        ++start;
    }
    while (end > start && text[end - 1] == QLatin1Char('.')) {
        --end;
    }
    return text.mid(start, end - start);
}

} // namespace

QString standardizedPath(const QString& path)
{
    const QString expanded = expandedTilde(path);
    return expanded.isEmpty() ? expanded : QDir::cleanPath(expanded);
}

bool isExcludedByFolder(const QString& standardized, const QStringList& excludedPaths)
{
    QStringList segments;
    bool split = false;
    for (const QString& entry : excludedPaths) {
        if (entry.contains(QLatin1Char('/'))) {
            if (standardized.startsWith(expandedTilde(entry))) {
                return true;
            }
            continue;
        }
        // The path is split at most once, and only when an entry without "/" turns up.
        if (!split) {
            segments = standardized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            split = true;
        }
        if (segments.contains(entry)) {
            return true;
        }
    }
    return false;
}

bool isExcluded(const QString& path, const QStringList& excludedPaths, const QStringList& excludedExtensions)
{
    const QString standardized = standardizedPath(path);
    if (isExcludedByFolder(standardized, excludedPaths)) {
        return true;
    }
    const QString last = standardized.section(QLatin1Char('/'), -1);
    // "a.tar.gz" gives "gz", ".bashrc" gives "bashrc", and "name." gives an empty extension, which
    // matches nothing.
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = last.mid(dot + 1).toLower();
    if (extension.isEmpty()) {
        return false;
    }
    for (const QString& entry : excludedExtensions) {
        if (trimmedOfDots(entry.toLower()) == extension) {
            return true;
        }
    }
    return false;
}

} // namespace FileSearchExclusion
