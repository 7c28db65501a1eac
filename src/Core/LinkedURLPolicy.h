#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QUrl>

// What the related-link text of a reminder or event becomes.
struct LinkedURLValidation {
    // `credentials`: a web address with a user or password in it, refused for that reason.
    enum class Kind { valid, empty, invalid, credentials };
    Kind kind = Kind::empty;
    QUrl url; // the address to store; set only when valid

    bool isInvalid() const { return kind == Kind::invalid || kind == Kind::credentials; }
    bool operator==(const LinkedURLValidation&) const = default;
};

// The rule for the one related link of a reminder or event: only web addresses, without
// credentials in them; a missing scheme means https.
namespace LinkedURLPolicy {
LinkedURLValidation validate(const QString& text);
// Why a link with a user or password is refused, under the field, on the save bar and in the
// launcher's status alike.
QString credentialsRefusal(AppLanguage language);
} // namespace LinkedURLPolicy
