#include "Core/AppleNotesScriptBuilder.h"

#include "Core/Graphemes.h"
#include "Core/WebAddressRule.h"

#include <QRegularExpression>

namespace AppleNotesScriptBuilder {

QString title(const QString& body)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    // The title names the note's file: no user or password of an address goes into it, whatever the
    // note holds, nor a part of one that the cut below or a line break would leave without its "@".
    const QStringList lines =
        WebAddressRule::withoutUserInfo(body.trimmed()).split(breaks, Qt::SkipEmptyParts);
    if (lines.isEmpty()) {
        return QStringLiteral("Quorlinメモ");
    }
    return Graphemes::prefix(lines.first(), 60);
}

AppleNotesScriptRequest request(const QString& body, const QString& folderName, const QString& accountName)
{
    const QString text = body.trimmed();
    QString escaped = text;
    // Ampersands first, so that the entities made afterwards are not escaped again.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QLatin1Char('\''), QStringLiteral("&#39;"))
        .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString account = accountName.trimmed();
    return {title(body), escaped, text,
            folderName.trimmed().isEmpty() ? QStringLiteral("Quorlin") : folderName,
            account.isEmpty() ? QStringLiteral("iCloud") : account};
}

} // namespace AppleNotesScriptBuilder
