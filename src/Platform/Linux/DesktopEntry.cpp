/*
 * Reads a .desktop file strictly into a table of raw main-group values, and turns its Exec line
 * into a program and arguments. Data goes from read, which bounds the size, to parse, which gives
 * up on the whole entry at the first fault. Escapes stay in the table and are resolved on access
 * by value, on which list and the Exec methods build. commandLine splits the line first and
 * expands field codes afterwards, so text put in for a code is never split or unquoted again.
 */
#include "Platform/Linux/DesktopEntry.h"

#include "Platform/RegularFile.h"

#include <QStringDecoder>

namespace {

// Works in a single pass, so a character produced by one escape never starts another: backslash,
// backslash, n becomes a backslash and an n, not a line break. A lone backslash at the end has
// nothing to escape and stays.
QString unescaped(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            // Other escapes (such as "\;" in lists) belong to the next level of reading.
            out += c;
            out += next;
        }
    }
    return out;
}

bool isKeyCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

// "Name", or "Name[ja_JP]" with a locale.
bool isValidKey(const QString& key)
{
    // "Name[ja_JP]" has its bracket at 4 and a size of 11, so the locale is mid(5, 5), "ja_JP".
    // The size test refuses "Name[]", where 6 is not greater than 4 + 2.
    const qsizetype bracket = key.indexOf(QLatin1Char('['));
    const QString base = bracket < 0 ? key : key.left(bracket);
    if (base.isEmpty() || !std::all_of(base.begin(), base.end(), isKeyCharacter)) {
        return false;
    }
    return bracket < 0 || (key.endsWith(QLatin1Char(']')) && key.size() > bracket + 2 &&
                           !key.mid(bracket + 1, key.size() - bracket - 2).contains(QLatin1Char('[')));
}

// The percent sign is not among the codes, so "%%" standing alone falls through to the literal
// branch in commandLine.
bool isFieldCode(QChar c)
{
    return QStringLiteral("fFuUdDnNickvm").contains(c);
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    // A FIFO or device named like an entry (in an applications folder, or by a shared command)
    // must not stop the index or the import check.
    const RegularFile::Result file = RegularFile::read(path, maximumFileSize);
    if (!file.ok()) {
        return std::nullopt;
    }
    return parse(file.bytes);
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes)
{
    if (bytes.size() > maximumFileSize) {
        return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end of the bytes count as an error, instead of
    // being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    DesktopEntry entry;
    QString group;
    bool seenMainGroup = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            // The size test refuses "[]", so a group name is never empty once a header was read;
            // an empty group below means no header has come yet.
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3) {
                return std::nullopt;
            }
            group = trimmed.mid(1, trimmed.size() - 2);
            if (group == QLatin1String("Desktop Entry")) {
                if (seenMainGroup) {
                    return std::nullopt;
                }
                seenMainGroup = true;
            }
            continue;
        }
        // Key and value are cut from the untrimmed line, so trailing spaces in a value are kept;
        // only the blanks after the equals sign are removed.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (group.isEmpty() || equals < 0) {
            return std::nullopt;
        }
        const QString key = line.left(equals).trimmed();
        if (!isValidKey(key)) {
            return std::nullopt;
        }
        // Keys of other groups are checked for form but not stored: a malformed line there still
        // rejects the file, while a repeated key does not.
        if (group != QLatin1String("Desktop Entry")) {
            continue;
        }
        if (entry.m_values.contains(key)) {
            return std::nullopt;
        }
        QString value = line.mid(equals + 1);
        while (value.startsWith(QLatin1Char(' ')) || value.startsWith(QLatin1Char('\t'))) {
            value.remove(0, 1);
        }
        entry.m_values.insert(key, value);
    }
    if (!seenMainGroup) {
        return std::nullopt;
    }
    return entry;
}

QString DesktopEntry::value(const QString& key) const
{
    return unescaped(m_values.value(key));
}

// Splits after value has run, which leaves "\;" intact because it is not one of the string
// escapes. "a;b\;c;;d" gives "a", "b;c" and "d"; the last item needs no closing semicolon.
QStringList DesktopEntry::list(const QString& key) const
{
    const QString raw = value(key);
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size() && raw[i + 1] == QLatin1Char(';')) {
            current += QLatin1Char(';');
            ++i;
        } else if (raw[i] == QLatin1Char(';')) {
            if (!current.isEmpty()) {
                items.append(current);
            }
            current.clear();
        } else {
            current += raw[i];
        }
    }
    if (!current.isEmpty()) {
        items.append(current);
    }
    return items;
}

// inArgument is kept apart from current because an argument may be empty: a pair of quotes alone
// still counts as one. Quotes can open and close within an argument, so "a b"c is the single
// argument a bc. Outside quotes a backslash is an ordinary character. An empty line gives an empty
// list, while an unclosed quote gives nothing at all.
std::optional<QStringList> DesktopEntry::splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                // Inside quotes only ", `, $ and \ may be escaped.
                if (i + 1 == exec.size() || !QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                    return std::nullopt;
                }
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument) {
                arguments.append(current);
                current.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else {
            current += c;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inArgument) {
        arguments.append(current);
    }
    return arguments;
}

// Only a code that is a whole argument counts, to match commandLine, which drops codes embedded in
// longer text: with "--open=%u" the locations would never reach the program.
bool DesktopEntry::acceptsLocations() const
{
    const auto split = splitExec(value(QStringLiteral("Exec")));
    if (!split) {
        return false;
    }
    for (const QString& argument : *split) {
        if (argument.size() == 2 && argument[0] == QLatin1Char('%') &&
            QStringLiteral("uUfF").contains(argument[1])) {
            return true;
        }
    }
    return false;
}

std::optional<QStringList> DesktopEntry::commandLine(const QString& location, const QList<QUrl>& urls) const
{
    // Only local files have a path for %f and %F; with web addresses alone, both codes add
    // nothing.
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    const auto split = splitExec(value(QStringLiteral("Exec")));
    if (!split || split->isEmpty()) {
        return std::nullopt;
    }
    QStringList arguments;
    for (const QString& argument : *split) {
        if (argument.size() == 2 && argument[0] == QLatin1Char('%') && isFieldCode(argument[1])) {
            // A field code standing alone is replaced by what it names, or by nothing.
            switch (argument[1].unicode()) {
            case 'i':
                if (!value(QStringLiteral("Icon")).isEmpty()) {
                    arguments << QStringLiteral("--icon") << value(QStringLiteral("Icon"));
                }
                break;
            case 'c':
                arguments << value(QStringLiteral("Name"));
                break;
            case 'k':
                if (!location.isEmpty()) {
                    arguments << location;
                }
                break;
            case 'u':
                if (!urls.isEmpty()) {
                    arguments << urls.first().toString(QUrl::FullyEncoded);
                }
                break;
            case 'U':
                for (const QUrl& url : urls) {
                    arguments << url.toString(QUrl::FullyEncoded);
                }
                break;
            case 'f':
                if (!paths.isEmpty()) {
                    arguments << paths.first();
                }
                break;
            case 'F':
                arguments << paths;
                break;
            default:
                break;
            }
            continue;
        }
        // Inside a longer argument "%%" becomes "%" and a field code vanishes, so "--file=%f"
        // gives "--file=". A percent sign at the very end, or before another character as in "%z",
        // makes the whole line malformed.
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != QLatin1Char('%')) {
                expanded += argument[i];
            } else if (i + 1 < argument.size() && argument[i + 1] == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
                ++i;
            } else if (i + 1 < argument.size() && isFieldCode(argument[i + 1])) {
                ++i; // a field code inside an argument stands for nothing here
            } else {
                return std::nullopt;
            }
        }
        arguments.append(expanded);
    }
    // Dropped codes can leave nothing, as with an Exec of "%u" and no URLs, so this is tested
    // after expansion. Callers rely on it to take the first item as the program.
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        return std::nullopt;
    }
    return arguments;
}

bool desktopEntryIsTerminalEmulator(const QString& path)
{
    const auto entry = DesktopEntry::read(path);
    return entry && entry->isTerminalEmulator();
}
