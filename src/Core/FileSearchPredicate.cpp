/*
 * Reads predicate text into a tree of tests, then runs that tree against one file at a time. The
 * parser descends from "||" through "&&" to single tests or parentheses, so "&&" binds tighter.
 * Name patterns are folded while parsing and file names while matching, through the same helper,
 * so both sides stay comparable. The folded names and the change date are worked out on first need
 * and shared by the whole tree for that file.
 */
#include "Core/FileSearchPredicate.h"

#include "Core/PlainText.h"
#include "Core/TextFold.h"

#include <QTime>

namespace {

// A pattern is literal runs separated by wildcards.
struct PatternPart {
    // The text is filled only for a literal; both wildcard kinds leave it empty.
    enum Kind { literal, anyRun, anyOne } kind = literal;
    QString text;
};

// Matches the parts from index `part` on against the text from `at` on, and succeeds only if they
// use up the text exactly. It loops over fixed parts and recurses only after a "*", where several
// continuations are possible. For "*ab?" on "xabab1", the "ab" at 1 leaves two characters too
// many, so the "ab" at 3 is tried and "?" takes the "1".
bool globMatch(const std::vector<PatternPart>& parts, std::size_t part, const QString& text, qsizetype at)
{
    while (part < parts.size()) {
        const PatternPart& p = parts[part];
        if (p.kind == PatternPart::literal) {
            if (!QStringView(text).mid(at).startsWith(p.text)) {
                return false;
            }
            at += p.text.size();
        } else if (p.kind == PatternPart::anyOne) {
            // "?" needs one UTF-16 unit to consume, so it fails at the end of the text.
            if (at >= text.size()) {
                return false;
            }
            ++at;
        } else {
            // A closing "*" accepts whatever is left, even nothing, so no further search is
            // needed.
            if (part + 1 == parts.size()) {
                return true;
            }
            // "*literal" followed by more: try every place the literal occurs.
            const PatternPart& next = parts[part + 1];
            if (next.kind == PatternPart::literal) {
                // Continuing from found + 1 rather than past the literal keeps overlapping
                // occurrences in play: "aa" in "aaa" is tried at 0 and at 1.
                for (qsizetype found = text.indexOf(next.text, at); found >= 0;
                     found = text.indexOf(next.text, found + 1)) {
                    if (globMatch(parts, part + 2, text, found + next.text.size())) {
                        return true;
                    }
                }
                return false;
            }
            // Reached when a "?" follows the "*", as the parser merges neighbouring "*" signs.
            // With no literal to jump to, each start is tried, including the end of the text.
            for (qsizetype from = at; from <= text.size(); ++from) {
                if (globMatch(parts, part + 1, text, from)) {
                    return true;
                }
            }
            return false;
        }
        ++part;
    }
    // Text left over after the last part is a mismatch, so a pattern without "*" must cover the
    // whole name.
    return at == text.size();
}

} // namespace

struct FileSearchPredicate::Node {
    // `children` serves all and any, `pattern` and the two flags serve name, and `since` serves
    // changedSince.
    enum Kind { all, any, name, changedSince } kind = name;
    std::vector<Node> children;
    std::vector<PatternPart> pattern;
    bool ignoresCase = false;
    bool ignoresDiacritics = false;
    QDateTime since;

    // Pattern and file name must both go through here with the same flags, or equal names would
    // stop matching. Ignoring diacritics takes precedence and covers case too, so the case flag
    // then makes no difference.
    static QString folded(const QString& text, bool ignoresCase, bool ignoresDiacritics)
    {
        if (ignoresDiacritics) {
            // Most names are plain ASCII, where the full folding is only lower-casing.
            return PlainText::isAscii(text) ? text.toLower() : TextFold::fold(text);
        }
        return ignoresCase ? text.toCaseFolded() : text;
    }

    // `foldings` and `modified` are the caller's caches for one file. They must start empty for
    // each file name, because a filled slot is used without checking which name it came from.
    bool matches(const QString& fileName, std::optional<QString> (&foldings)[3],
                 std::optional<QDateTime>& modified, const std::function<QDateTime()>& readModified) const
    {
        switch (kind) {
        case all:
            // Stops at the first child that fails, so a date test placed after a failing name test
            // never asks for the date.
            for (const Node& child : children) {
                if (!child.matches(fileName, foldings, modified, readModified)) {
                    return false;
                }
            }
            return true;
        case any:
            for (const Node& child : children) {
                if (child.matches(fileName, foldings, modified, readModified)) {
                    return true;
                }
            }
            return false;
        case name: {
            // One slot per way of folding: 0 unchanged, 1 case only, 2 diacritics and case. Many
            // patterns with the same flags thus fold the name once.
            const int slot = ignoresDiacritics ? 2 : ignoresCase ? 1 : 0;
            if (!foldings[slot]) {
                foldings[slot] = folded(fileName, ignoresCase, ignoresDiacritics);
            }
            return globMatch(pattern, 0, *foldings[slot], 0);
        }
        case changedSince:
            if (!modified) {
                // An invalid date is stored as well, so a file whose date can't be read is not
                // asked again; it simply fails the test. A missing reader has the same effect.
                modified = readModified ? readModified() : QDateTime();
            }
            return modified->isValid() && *modified >= since;
        }
        return false;
    }
};

namespace {

// A recursive descent parser with a single position, `m_at`, that only moves forward. A failed
// step does not restore it, which is fine because failure is passed up and ends the whole parse.
class Parser {
public:
    Parser(const QString& text, const QDate& today) : m_text(text), m_today(today) {}

    std::optional<FileSearchPredicate::Node> parse()
    {
        auto node = expression();
        skipSpaces();
        // Text remaining after a complete expression, such as a stray ")", refuses the whole
        // predicate.
        if (!node || m_at != m_text.size()) {
            return std::nullopt;
        }
        return node;
    }

    bool usesDates = false;

private:
    using Node = FileSearchPredicate::Node;

    void skipSpaces()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace()) {
            ++m_at;
        }
    }
    bool take(QLatin1String token)
    {
        // Spaces are skipped even when the token is absent, so they are allowed before any
        // operator, name or bracket.
        skipSpaces();
        if (QStringView(m_text).mid(m_at).startsWith(token)) {
            m_at += token.size();
            return true;
        }
        return false;
    }

    // Reads one or more operands separated by `op`. "A || B && C" becomes any{A, all{B, C}}. An
    // operator without an operand after it is an error.
    std::optional<Node> joined(Node::Kind kind, QLatin1String op, std::optional<Node> (Parser::*operand)())
    {
        auto first = (this->*operand)();
        if (!first) {
            return std::nullopt;
        }
        Node node;
        node.kind = kind;
        node.children.push_back(std::move(*first));
        while (take(op)) {
            auto next = (this->*operand)();
            if (!next) {
                return std::nullopt;
            }
            node.children.push_back(std::move(*next));
        }
        // A lone operand is returned as it is, which keeps one-child wrappers out of the tree.
        if (node.children.size() == 1) {
            return std::move(node.children.front());
        }
        return node;
    }

    std::optional<Node> expression() { return joined(Node::any, QLatin1String("||"), &Parser::conjunction); }
    std::optional<Node> conjunction() { return joined(Node::all, QLatin1String("&&"), &Parser::primary); }

    std::optional<Node> primary()
    {
        if (take(QLatin1String("("))) {
            auto inner = expression();
            if (!inner || !take(QLatin1String(")"))) {
                return std::nullopt;
            }
            return inner;
        }
        if (take(QLatin1String("kMDItemFSName"))) {
            return take(QLatin1String("==")) ? namePattern() : std::nullopt;
        }
        if (take(QLatin1String("kMDItemFSContentChangeDate"))) {
            return take(QLatin1String(">=")) ? changedSince() : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<Node> namePattern()
    {
        skipSpaces();
        if (m_at >= m_text.size() || m_text[m_at] != QLatin1Char('\'')) {
            return std::nullopt;
        }
        ++m_at;
        std::vector<PatternPart> raw;
        QString literal;
        // Ends the current literal run before a wildcard or the end of the pattern; empty runs are
        // not stored.
        const auto flush = [&] {
            if (!literal.isEmpty()) {
                raw.push_back({PatternPart::literal, literal});
                literal.clear();
            }
        };
        bool closed = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            // The character after a backslash joins the literal whatever it is, so 'a\*b*' gives
            // the literal "a*b" followed by one wildcard. A backslash at the very end of the text
            // is an error.
            if (c == QLatin1Char('\\')) {
                if (m_at >= m_text.size()) {
                    return std::nullopt;
                }
                literal += m_text[m_at++];
            } else if (c == QLatin1Char('\'')) {
                closed = true;
                break;
            } else if (c == QLatin1Char('*')) {
                flush();
                // "**" means the same as "*", and merging them spares globMatch needless
                // backtracking.
                if (raw.empty() || raw.back().kind != PatternPart::anyRun) {
                    raw.push_back({PatternPart::anyRun, {}});
                }
            } else if (c == QLatin1Char('?')) {
                flush();
                raw.push_back({PatternPart::anyOne, {}});
            } else {
                literal += c;
            }
        }
        flush();
        if (!closed) {
            return std::nullopt;
        }
        Node node;
        node.kind = Node::name;
        // Flags must follow the closing quote directly, in either order. An unknown letter refuses
        // the predicate instead of being ignored.
        while (m_at < m_text.size() && m_text[m_at].isLetter()) {
            const QChar flag = m_text[m_at++];
            if (flag == QLatin1Char('c')) {
                node.ignoresCase = true;
            } else if (flag == QLatin1Char('d')) {
                node.ignoresDiacritics = true;
            } else {
                return std::nullopt;
            }
        }
        // Diacritic folding here also lower-cases, as the name side does.
        for (PatternPart& part : raw) {
            if (part.kind == PatternPart::literal) {
                part.text = Node::folded(part.text, node.ignoresCase, node.ignoresDiacritics);
            }
        }
        node.pattern = std::move(raw);
        return node;
    }

    std::optional<Node> changedSince()
    {
        if (!take(QLatin1String("$time.today("))) {
            return std::nullopt;
        }
        skipSpaces();
        qsizetype end = m_at;
        if (end < m_text.size() && (m_text[end] == QLatin1Char('-') || m_text[end] == QLatin1Char('+'))) {
            ++end;
        }
        while (end < m_text.size() && m_text[end].isDigit()) {
            ++end;
        }
        bool ok = false;
        // A missing number makes the conversion fail, so "$time.today()" is refused.
        const int days = m_text.mid(m_at, end - m_at).toInt(&ok);
        m_at = end;
        if (!ok || !take(QLatin1String(")"))) {
            return std::nullopt;
        }
        Node node;
        node.kind = Node::changedSince;
        // The limit is local midnight: with today as 10 March, -7 gives 3 March 00:00, and a file
        // changed at that very moment still counts.
        node.since = QDateTime(m_today.addDays(days), QTime(0, 0));
        usesDates = true;
        return node;
    }

    // Held by reference, so the text must outlive the parser.
    const QString& m_text;
    QDate m_today;
    qsizetype m_at = 0;
};

} // namespace

std::optional<FileSearchPredicate> FileSearchPredicate::parse(const QString& text, const QDate& today)
{
    Parser parser(text, today);
    auto root = parser.parse();
    if (!root) {
        return std::nullopt;
    }
    FileSearchPredicate predicate;
    // The tree is const once built, so copies of a predicate can share it.
    predicate.m_root = std::make_shared<const Node>(std::move(*root));
    predicate.m_usesDates = parser.usesDates;
    return predicate;
}

bool FileSearchPredicate::matches(const QString& fileName, const std::function<QDateTime()>& modified) const
{
    // Fresh caches for each file. A predicate without a tree matches nothing.
    std::optional<QString> foldings[3];
    std::optional<QDateTime> date;
    return m_root && m_root->matches(fileName, foldings, date, modified);
}
