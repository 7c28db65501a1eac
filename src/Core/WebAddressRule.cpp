#include "Core/WebAddressRule.h"

#include "Models/InterfaceText.h"

namespace WebAddressRule {

bool carriesCredentials(const QUrl& url)
{
    return !url.userName().isEmpty() || !url.password().isEmpty() ||
           url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@'));
}

QString credentialsRefusal(const QString& name, AppLanguage language)
{
    return language.text(UiText::webAddressWithCredentials, {name});
}

} // namespace WebAddressRule
