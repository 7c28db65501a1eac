#include "Models/TextTable.h"

namespace TextTable {

QString fill(const QString& pattern, const QStringList& arguments)
{
    // Room for every argument at once: a row's text made for each of tens of thousands of lines
    // (a copy of them all) otherwise grows its string several times over.
    qsizetype length = pattern.size();
    for (const QString& argument : arguments) {
        length += argument.size();
    }
    QString result;
    result.reserve(length);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1) >= QLatin1Char('1') &&
            pattern.at(i + 1) <= QLatin1Char('9')) {
            const int index = pattern.at(i + 1).digitValue() - 1;
            if (index < arguments.size()) {
                result += arguments.at(index);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString pick(const char* japanese, const char* english, AppLanguage language, const QStringList& arguments)
{
    const bool useEnglish = language == AppLanguage::english && english;
    const QString pattern = QString::fromUtf8(useEnglish ? english : japanese);
    return arguments.isEmpty() ? pattern : fill(pattern, arguments);
}

} // namespace TextTable
