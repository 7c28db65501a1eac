#include "Core/WebAddressRule.h"

#include "Models/InterfaceText.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace WebAddressRule {

namespace {

bool addressIsAsciiAlpha(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool addressIsSchemeCharacter(QChar c)
{
    return addressIsAsciiAlpha(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The schemes whose addresses browsers read with the lenient rules for slashes ("file" has its own
// and is no web address).
bool addressIsWebScheme(QStringView scheme)
{
    for (const char* web : {"http", "https", "ftp", "ws", "wss"}) {
        if (scheme.compare(QLatin1String(web), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool addressIsSlash(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The format characters that show nothing: zero-width space, non-joiner and joiner, word joiner,
// and the byte order mark (a zero-width no-break space inside a text). Pasted before an address,
// they hide its scheme from a reading that does not see them.
bool addressIsInvisible(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
}

// What is dropped around an address: the blanks and control characters a browser drops (U+0000 to
// U+0020), any other white space, which the program's fields trim before they store the text (a
// full-width space typed with a Japanese input method, a no-break space pasted from a page), and
// the invisible format characters.
bool addressIsBlankAround(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || addressIsInvisible(c);
}

// A browser drops tabs and line breaks anywhere in an address.
QString addressWithoutTabsAndBreaks(QString text)
{
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return text;
}

// The text a browser parses once the program has trimmed it: without the blanks around it and
// without tabs and line breaks anywhere.
QString addressBrowserInput(const QString& address)
{
    return addressWithoutTabsAndBreaks(trimmed(address));
}

// Where the run of scheme characters that begins with the letter at `from` ends: at the ":" that
// ends the scheme, or at whatever else ends the run.
qsizetype addressSchemeRunEnd(const QString& input, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < input.size() && addressIsSchemeCharacter(input[end])) {
        ++end;
    }
    return end;
}

bool addressEndsScheme(const QString& input, qsizetype runEnd)
{
    return runEnd < input.size() && input[runEnd] == QLatin1Char(':');
}

// The length of the scheme at the start of `input` ("https" in "https:..."), 0 when it has none.
qsizetype addressSchemeLength(const QString& input)
{
    if (input.isEmpty() || !addressIsAsciiAlpha(input[0])) {
        return 0;
    }
    const qsizetype end = addressSchemeRunEnd(input, 0);
    return addressEndsScheme(input, end) ? end : 0;
}

// Where the authority begins after the scheme's ":" at `colon`: after any run of "/" and "\" for a
// web scheme, after "//" for another; -1 when the address has no authority.
qsizetype addressAuthorityStart(const QString& input, qsizetype colon, bool web)
{
    qsizetype position = colon + 1;
    if (web) {
        while (position < input.size() && addressIsSlash(input[position])) {
            ++position;
        }
        return position;
    }
    return QStringView(input).mid(position, 2) == QLatin1String("//") ? position + 2 : -1;
}

bool addressEndsAuthority(QChar c, bool web)
{
    return c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
           (web && c == QLatin1Char('\\'));
}

// The first position at or after a given one where a character of a kind stands (the text's size
// when none does), found going forward only: asked with positions that never decrease, it reads
// each character of the text once.
class AddressForwardFinder {
public:
    AddressForwardFinder(const QString& text, bool (*matches)(QChar)) : m_text(text), m_matches(matches) {}

    qsizetype from(qsizetype position)
    {
        if (m_found < position) {
            m_found = position;
            while (m_found < m_text.size() && !m_matches(m_text[m_found])) {
                ++m_found;
            }
        }
        return m_found;
    }

private:
    const QString& m_text;
    bool (*m_matches)(QChar);
    qsizetype m_found = -1;
};

} // namespace

std::optional<QString> Reading::userInfo() const
{
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? std::optional(authority.left(at)) : std::nullopt;
}

QString Reading::host() const
{
    QString host = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close >= 0 ? host.left(close + 1) : host;
    }
    return host.section(QLatin1Char(':'), 0, 0);
}

Reading read(const QString& address)
{
    const QString input = addressBrowserInput(address);
    const qsizetype length = addressSchemeLength(input);
    if (length == 0) {
        return {{}, {}, input};
    }
    Reading reading;
    reading.scheme = input.left(length).toLower();
    const bool web = addressIsWebScheme(reading.scheme);
    const qsizetype position = addressAuthorityStart(input, length, web);
    if (position < 0) {
        reading.rest = input.mid(length + 1);
        return reading;
    }
    qsizetype end = position;
    while (end < input.size() && !addressEndsAuthority(input[end], web)) {
        ++end;
    }
    reading.authority = input.mid(position, end - position);
    reading.rest = input.mid(end);
    return reading;
}

namespace {

// Walks the schemes in a text: one begins where a run of scheme characters does, as at the start of
// an address. `visit(colon, web)` answers where the walk goes on, or -1 to end it.
template <typename Visit> void addressVisitSchemes(const QString& input, Visit visit)
{
    qsizetype i = 0;
    while (i >= 0 && i < input.size()) {
        if (!addressIsAsciiAlpha(input[i]) || (i > 0 && addressIsSchemeCharacter(input[i - 1]))) {
            ++i;
            continue;
        }
        const qsizetype colon = addressSchemeRunEnd(input, i);
        if (!addressEndsScheme(input, colon)) {
            i = colon;
            continue;
        }
        i = visit(colon, addressIsWebScheme(QStringView(input).mid(i, colon - i)));
    }
}

// Walks each authority of an address in a free text, [start, end) in the text the walk reads, until
// `judge` says one holds what is looked for.
template <typename Judge> bool addressAnyAuthorityMentioned(const QString& text, Judge judge)
{
    const QString input = addressWithoutTabsAndBreaks(text);
    // In a free text an authority also ends at white space.
    AddressForwardFinder webEnd(input, [](QChar c) { return addressEndsAuthority(c, true) || c.isSpace(); });
    AddressForwardFinder otherEnd(input,
                                  [](QChar c) { return addressEndsAuthority(c, false) || c.isSpace(); });
    bool found = false;
    addressVisitSchemes(input, [&](qsizetype colon, bool web) -> qsizetype {
        const qsizetype start = addressAuthorityStart(input, colon, web);
        if (start < 0) {
            return colon + 1;
        }
        if (judge(input, start, (web ? webEnd : otherEnd).from(start))) {
            found = true;
            return -1;
        }
        return start;
    });
    return found;
}

bool addressMentionedWithCredentials(const QString& text)
{
    std::optional<AddressForwardFinder> at;
    return addressAnyAuthorityMentioned(text, [&](const QString& input, qsizetype start, qsizetype end) {
        if (!at) {
            at.emplace(input, [](QChar c) { return c == QLatin1Char('@'); });
        }
        return at->from(start) < end;
    });
}

bool addressTextHoldsCredentials(const QString& text)
{
    return read(text).userInfo().has_value() || addressMentionedWithCredentials(text);
}

// A password is a ":" in the user information, that is a ":" in the authority with an "@" after it.
// Found with the first ":" of each authority and the first "@" after that, so that each finder reads
// forward only.
bool addressMentionedWithPassword(const QString& text)
{
    std::optional<AddressForwardFinder> colon;
    std::optional<AddressForwardFinder> at;
    return addressAnyAuthorityMentioned(text, [&](const QString& input, qsizetype start, qsizetype end) {
        if (!colon) {
            colon.emplace(input, [](QChar c) { return c == QLatin1Char(':'); });
            at.emplace(input, [](QChar c) { return c == QLatin1Char('@'); });
        }
        const qsizetype first = colon->from(start);
        return first < end && at->from(first + 1) < end;
    });
}

bool addressTextHoldsPassword(const QString& text)
{
    const std::optional<QString> userInfo = read(text).userInfo();
    return (userInfo && userInfo->contains(QLatin1Char(':'))) || addressMentionedWithPassword(text);
}

// The one judgement behind both questions below: the text read whole as an address, and each
// address in it, with the invisible format characters where they stand and once more without
// them (inside a scheme, "ht<U+200B>tps:", they hide it as well as before it).
bool addressJudgedWithAndWithoutInvisibles(const QString& text, bool (*holds)(const QString&))
{
    if (holds(text)) {
        return true;
    }
    QString visible = text;
    visible.removeIf(addressIsInvisible);
    return visible.size() != text.size() && holds(visible);
}

bool addressJudgedToHoldCredentials(const QString& text)
{
    return addressJudgedWithAndWithoutInvisibles(text, addressTextHoldsCredentials);
}

bool addressIsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What an IPv6 literal holds before its zone: hexadecimal digits, ":" and ".".
bool addressIsIPv6LiteralCharacter(QChar c)
{
    return addressIsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char(':') || c == QLatin1Char('.');
}

// Whether the text after "[" is an IPv6 literal still being typed: its address, then perhaps a
// zone ("%25eth0") with no ":".
bool addressIsIPv6LiteralBeingTyped(QStringView literal)
{
    const qsizetype zone = literal.indexOf(QLatin1Char('%'));
    const QStringView address = zone < 0 ? literal : literal.left(zone);
    return std::all_of(address.begin(), address.end(), addressIsIPv6LiteralCharacter) &&
           (zone < 0 || !literal.mid(zone).contains(QLatin1Char(':')));
}

// Whether an authority may be user information still being typed: a ":" in it (after its last
// "@", when it has one) that begins no port. A port is digits only, or nothing yet.
bool addressAuthorityMayHoldPassword(QStringView authority)
{
    QStringView host = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0) {
            // "[::1" being typed holds only what a literal holds; "[user:secret" does not.
            return !addressIsIPv6LiteralBeingTyped(host.mid(1));
        }
        host = host.mid(close + 1);
    }
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return false;
    }
    const QStringView port = host.mid(colon + 1);
    return !std::all_of(port.begin(), port.end(), addressIsAsciiDigit);
}

bool addressMentionedWithPossiblePassword(const QString& text)
{
    return addressAnyAuthorityMentioned(text, [](const QString& input, qsizetype start, qsizetype end) {
        return addressAuthorityMayHoldPassword(QStringView(input).mid(start, end - start));
    });
}

bool addressTextMayHoldPassword(const QString& text)
{
    return addressAuthorityMayHoldPassword(read(text).authority) ||
           addressMentionedWithPossiblePassword(text);
}

// Whether an address reads as a name of one label and a port with nothing after them
// ("https://alice:4821"): a host and its port, or a user and a password of digits whose "@host" is
// still to come. A name with a "." (a domain, an IPv4 address), "localhost" and an IPv6 literal are
// hosts; so is any authority that a path, query or fragment has ended.
bool addressReadsAsLabelAndPortBeingTyped(const QString& text)
{
    const Reading reading = read(text);
    const QStringView authority(reading.authority);
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    if (!reading.rest.isEmpty() || colon < 0 || authority.contains(QLatin1Char('@')) ||
        authority.startsWith(QLatin1Char('['))) {
        return false;
    }
    const QStringView name = authority.left(colon);
    const QStringView port = authority.mid(colon + 1);
    return !port.isEmpty() && std::all_of(port.begin(), port.end(), addressIsAsciiDigit) &&
           !name.contains(QLatin1Char('.')) &&
           name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
}

bool addressTextMayHoldPasswordBeingTyped(const QString& text)
{
    return addressTextMayHoldPassword(text) || addressReadsAsLabelAndPortBeingTyped(text);
}

} // namespace

bool carriesCredentials(const QString& address)
{
    return addressJudgedToHoldCredentials(address);
}

bool mayCarryCredentials(const QString& address)
{
    return addressJudgedToHoldCredentials(address) ||
           addressJudgedWithAndWithoutInvisibles(address, addressTextMayHoldPassword);
}

bool mayCarryCredentialsBeingTyped(const QString& address)
{
    // Read as typed, and as the address fields take it ("user:secret@host" is "https://user:…").
    const QString typed = trimmed(address);
    for (const QString& text : {typed, withWebScheme(typed)}) {
        if (addressJudgedToHoldCredentials(text) ||
            addressJudgedWithAndWithoutInvisibles(text, addressTextMayHoldPasswordBeingTyped)) {
            return true;
        }
    }
    return false;
}

bool mentionsAddressWithCredentials(const QString& text)
{
    return addressJudgedToHoldCredentials(text);
}

bool mentionsAddressWithPassword(const QString& text)
{
    return addressJudgedWithAndWithoutInvisibles(text, addressTextHoldsPassword);
}

namespace {
// The breaks a name made from a text splits its lines at; inside an address they are read as nothing.
bool addressIsLineBreakOrTab(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// One pass of withoutUserInfo: each address found as
// mentionsAddressWithCredentials finds it, its user information cut out.
QString addressUserInfoRemoved(const QString& input)
{
    // The last "@" before each position.
    std::vector<qsizetype> atBefore(std::size_t(input.size()) + 1, -1);
    for (qsizetype k = 0; k < input.size(); ++k) {
        atBefore[std::size_t(k) + 1] = input[k] == QLatin1Char('@') ? k : atBefore[std::size_t(k)];
    }
    // An authority ends as in an address, or at white space that is no line break.
    AddressForwardFinder webEnd(input, [](QChar c) {
        return addressEndsAuthority(c, true) || (c.isSpace() && !addressIsLineBreakOrTab(c));
    });
    AddressForwardFinder otherEnd(input, [](QChar c) {
        return addressEndsAuthority(c, false) || (c.isSpace() && !addressIsLineBreakOrTab(c));
    });
    std::vector<std::pair<qsizetype, qsizetype>> cut;
    addressVisitSchemes(input, [&](qsizetype colon, bool web) -> qsizetype {
        qsizetype start = colon + 1;
        if (web) {
            while (start < input.size() &&
                   (addressIsSlash(input[start]) || addressIsLineBreakOrTab(input[start]))) {
                ++start;
            }
        } else if (QStringView(input).mid(start, 2) == QLatin1String("//")) {
            start += 2;
        } else {
            return colon + 1;
        }
        const qsizetype end = (web ? webEnd : otherEnd).from(start);
        const qsizetype at = atBefore[std::size_t(end)];
        if (at >= start) {
            cut.emplace_back(start, at + 1);
        }
        return start;
    });
    QString left;
    left.reserve(input.size());
    qsizetype from = 0;
    for (const auto& [begin, end] : cut) {
        if (begin > from) {
            left += QStringView(input).mid(from, begin - from);
        }
        from = std::max(from, end);
    }
    left += QStringView(input).mid(std::min(from, input.size()));
    return left;
}
} // namespace

QString withoutUserInfo(const QString& text)
{
    QString input = addressUserInfoRemoved(text);
    if (!mentionsAddressWithCredentials(input)) {
        return input;
    }
    // An invisible character or a break inside a scheme ("ht<LF>tps:") hides it from the scan
    // above, not from a browser: read once more without them.
    input.removeIf([](QChar c) { return addressIsInvisible(c) || addressIsLineBreakOrTab(c); });
    input = addressUserInfoRemoved(input);
    return mentionsAddressWithCredentials(input) ? QString() : input;
}

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && addressIsBlankAround(text[start])) {
        ++start;
    }
    while (end > start && addressIsBlankAround(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

QString withWebScheme(const QString& text)
{
    if (text.contains(QLatin1String("://")) || addressIsWebScheme(read(text).scheme)) {
        return text;
    }
    return QStringLiteral("https://") + text;
}

QString credentialsRefusal(const QString& name, AppLanguage language)
{
    return language.text(UiText::webAddressWithCredentials, {name});
}

} // namespace WebAddressRule
