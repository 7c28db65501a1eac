#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A file-search predicate read from the text the program builds (see FileSearchRequest): name
// patterns with "*" and "?" wildcards and the flags "c" (ignore case) and "d" (ignore
// diacritics, and width), a "changed since N days before today" test, "&&", "||" and parentheses.
// Anything else is refused rather than guessed at.
class FileSearchPredicate {
public:
    // `today` is the local date that "$time.today(-N)" counts back from.
    static std::optional<FileSearchPredicate> parse(const QString& text, const QDate& today);

    // `modified` is asked only when a date test decides, at most once.
    bool matches(const QString& fileName, const std::function<QDateTime()>& modified) const;
    bool usesDates() const { return m_usesDates; }

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    bool m_usesDates = false;
};
