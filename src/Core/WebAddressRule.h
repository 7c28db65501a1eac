#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QUrl>

// The one rule for a web address the user gives the program (a registered website, from its editor
// or the bulk import; a web service of the shortcut library, typed or imported; the link of a
// reminder or event): no user name or password in it. They would be written into a data file and
// shown in lists in the clear.
namespace WebAddressRule {

// Whether the address names a user, a password, or an empty one ("https://@host").
bool carriesCredentials(const QUrl& url);

// The refusal shown for such an address (or one that is not http/https), naming what it belongs to.
QString credentialsRefusal(const QString& name, AppLanguage language);

} // namespace WebAddressRule
