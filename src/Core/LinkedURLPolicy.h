#pragma once

#include <QString>
#include <QUrl>

// What the related-link text of a reminder or event becomes.
struct LinkedURLValidation {
    enum class Kind { valid, empty, invalid };
    Kind kind = Kind::empty;
    QUrl url; // the address to store; set only when valid

    bool isInvalid() const { return kind == Kind::invalid; }
    bool operator==(const LinkedURLValidation&) const = default;
};

// The rule for the one related link of a reminder or event: only web addresses, without
// credentials in them; a missing scheme means https.
namespace LinkedURLPolicy {
LinkedURLValidation validate(const QString& text);
} // namespace LinkedURLPolicy
