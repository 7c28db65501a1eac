#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The "[Desktop Entry]" group of a .desktop file, read strictly: a file that is not valid UTF-8,
// has a key line outside any group, a line that is neither a group, a key nor a comment, or the
// same key twice in the group, is not read at all.
class DesktopEntry {
public:
    // Entries are small; anything bigger than this is not a desktop entry.
    static constexpr qint64 maximumFileSize = 256 * 1024;

    static std::optional<DesktopEntry> read(const QString& path);
    static std::optional<DesktopEntry> parse(const QByteArray& bytes);

    // A string value with its escapes (\s \n \t \r \\) resolved; empty when absent.
    QString value(const QString& key) const;
    bool contains(const QString& key) const { return m_values.contains(key); }
    // A list value split at unescaped semicolons, empty items dropped.
    QStringList list(const QString& key) const;
    bool boolean(const QString& key) const { return m_values.value(key) == QLatin1String("true"); }

    // Whether the entry's Categories name TerminalEmulator.
    bool isTerminalEmulator() const
    {
        return list(QStringLiteral("Categories")).contains(QStringLiteral("TerminalEmulator"));
    }

    // The Exec line as a program and its arguments, following the desktop-entry quoting rules;
    // field codes are dropped (%i, %c and %k expand to the icon, name and `location`; %u and %U to
    // the first or every one of `urls`, %f and %F to the first or every local path among them),
    // "%%" is a percent sign. Each location stays one argument, whatever it contains. Absent when
    // the line is missing, empty or malformed.
    std::optional<QStringList> commandLine(const QString& location = {}, const QList<QUrl>& urls = {}) const;
    // Whether the Exec line takes locations (%u, %U, %f or %F standing alone).
    bool acceptsLocations() const;

    // Splits an Exec value (escapes already resolved) into arguments; absent when malformed.
    static std::optional<QStringList> splitExec(const QString& exec);

private:
    QHash<QString, QString> m_values; // raw values, escapes unresolved
};

// Whether the desktop entry at a path declares itself a terminal; false for anything unreadable.
bool desktopEntryIsTerminalEmulator(const QString& path);
