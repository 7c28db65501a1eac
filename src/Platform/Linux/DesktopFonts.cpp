/*
 * Asks fontconfig for its best sans-serif match for English and returns that font's family name.
 */
#include "Platform/Linux/DesktopFonts.h"

#include <fontconfig/fontconfig.h>

namespace DesktopFonts {

QString latinSansFamily()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=en"));
    if (!pattern) {
        return {};
    }
    // Both substitutions must come before FcFontMatch, which expects a pattern with the
    // configuration's rules and defaults filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
        // The name belongs to match, so it is copied before match is destroyed.
        family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

} // namespace DesktopFonts
