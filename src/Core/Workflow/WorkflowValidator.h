#pragma once

#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowValidationError.h"

#include <QString>

#include <functional>
#include <optional>

// The one check every command passes before it is stored, exported, imported or run. It reports
// the first rule broken, in a fixed order, and changes nothing.
namespace WorkflowValidator {

// Answers whether a path names an application; handed in so that this check reads no files.
using ApplicationPredicate = std::function<bool(const QString& path)>;

inline constexpr int maximumSteps = 20;
// The longest text a step copies, pastes or saves, in user-perceived characters.
inline constexpr qsizetype maximumTemplateLength = 5000;
inline constexpr double maximumWaitSeconds = 10;
inline constexpr double maximumTotalWaitSeconds = 30;
// A bare key is typed into whatever is in front; it needs this long after the last step that
// brought something to the front.
inline constexpr double bareKeySettleSeconds = 0.3;

std::optional<WorkflowValidationError> validate(const WorkflowDefinition& definition,
                                                const ApplicationPredicate& isApplication);

// A wait value as a number: a plain decimal number with "." (an exponent allowed), or the same
// written with the user's locale's decimal separator, as the builder writes the waits it inserts
// ("0,5" under a comma locale). Nothing around it; "nan", "inf" and hexadecimal forms are not numbers.
std::optional<double> waitNumber(const QString& value);
// A wait value a command may hold: such a number from 0 to 10.
std::optional<double> waitSeconds(const QString& value);

// Whether an "open URL" step's address names a user or password. Not part of `validate`: commands
// stored before the rule keep loading; the rule is applied where the user gives an address.
bool opensAddressWithCredentials(const WorkflowDefinition& definition);
// The same for one step.
bool opensAddressWithCredentials(const WorkflowStep& step);
// Whether an "open URL" step's address, perhaps still being typed, may name a password
// (WebAddressRule::mayCarryCredentials): what is kept of a draft leaves such an address out.
bool mayOpenAddressWithCredentials(const WorkflowStep& step);
// The stricter judgement for an address the user is typing
// (WebAddressRule::mayCarryCredentialsBeingTyped): "https://alice:4821" may be a password of digits.
bool mayOpenAddressWithCredentialsBeingTyped(const WorkflowStep& step);

} // namespace WorkflowValidator
