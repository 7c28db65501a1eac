#include "Core/SensitiveTextPolicy.h"

#include "Core/Graphemes.h"
#include "Core/WebAddressRule.h"

#include <QRegularExpression>

#include <array>

namespace SensitiveTextPolicy {

bool shouldExclude(const QString& text)
{
    static const std::array<QString, 8> keywords{
        QStringLiteral("password="),   QStringLiteral("password:"), QStringLiteral("パスワード"),
        QStringLiteral("api_key"),     QStringLiteral("api key"),   QStringLiteral("access_token"),
        QStringLiteral("private key"), QStringLiteral("秘密鍵"),
    };
    // Composed form on both sides, so a keyword typed with combining marks is found as well.
    const QString lowered = text.toLower().normalized(QString::NormalizationForm_C);
    for (const QString& keyword : keywords) {
        if (lowered.contains(keyword)) {
            return true;
        }
    }
    // An address with a password in it ("https://user:secret@host/") would stand in a data file in
    // the clear, though neither test below sees it. A user name alone is no secret.
    if (WebAddressRule::mentionsAddressWithPassword(text)) {
        return true;
    }
    QString compact = text;
    compact.remove(QChar(u' '));
    if (Graphemes::count(compact) < 32) {
        return false;
    }
    // Anchored at the very end, so a trailing line break does not slip through as "end of line".
    static const QRegularExpression token(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_\\-+/=]+")));
    return token.match(compact).hasMatch();
}

} // namespace SensitiveTextPolicy
