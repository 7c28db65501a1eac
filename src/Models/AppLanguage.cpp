/*
 * Converts the interface language to and from its stored code and passes text lookups to
 * InterfaceText, so no texts are kept here.
 */
#include "Models/AppLanguage.h"

#include "Models/InterfaceText.h"

QString AppLanguage::rawValue() const
{
    return m_value == english ? QStringLiteral("en") : QStringLiteral("ja");
}

std::optional<AppLanguage> AppLanguage::fromRaw(const QString& raw)
{
    if (raw == QLatin1String("ja")) {
        return AppLanguage(japanese);
    }
    if (raw == QLatin1String("en")) {
        return AppLanguage(english);
    }
    // An unknown code gives no language, and the choice of a fallback stays with the caller.
    return std::nullopt;
}

QString AppLanguage::text(UiText key) const
{
    return InterfaceText::text(key, *this);
}

QString AppLanguage::text(UiText key, const QStringList& arguments) const
{
    return InterfaceText::text(key, *this, arguments);
}

QString AppLanguage::localized(const QString& text) const
{
    // Texts arrive in Japanese, so no lookup is needed.
    if (m_value == japanese) {
        return text;
    }
    return InterfaceText::englishForWholeText(text).value_or(text);
}

int AppLanguage::englishStringCount()
{
    return InterfaceText::wholeTextCount();
}
