/*
 * Turns a path extension into a badge: the extension is lower-cased, checked for length and
 * characters, then looked up as a file type whose tint colours the label. An extension that passes
 * the checks but has no known type still gets a badge, only without a tint.
 */
#include "Core/FileTypeBadgePolicy.h"

#include "Core/Graphemes.h"
#include "Models/LauncherFileType.h"

namespace {

std::optional<CandidateTint> tintFor(LauncherFileType type)
{
    switch (type) {
    case LauncherFileType::pdf:
        return CandidateTint::red;
    case LauncherFileType::image:
        return CandidateTint::teal;
    case LauncherFileType::text:
        return CandidateTint::slate;
    case LauncherFileType::svg:
        return CandidateTint::gold;
    case LauncherFileType::slides:
        return CandidateTint::coral;
    case LauncherFileType::document:
        return CandidateTint::blue;
    case LauncherFileType::spreadsheet:
        return CandidateTint::green;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new type lacks its case.
    return std::nullopt;
}

} // namespace

namespace FileTypeBadgePolicy {

std::optional<Badge> badge(const QString& pathExtension)
{
    // Lowering first lets the check below test small letters only: "JPeG" becomes "jpeg", passes,
    // and is labelled "JPEG".
    const QString lowered = pathExtension.toLower();
    if (lowered.isEmpty() || Graphemes::count(lowered) > 5) {
        return std::nullopt;
    }
    for (const QChar c : lowered) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) {
            return std::nullopt;
        }
    }
    const auto type = LauncherFileTypes::forPathExtension(lowered);
    return Badge{lowered.toUpper(), type ? tintFor(*type) : std::nullopt};
}

} // namespace FileTypeBadgePolicy
