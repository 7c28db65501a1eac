#pragma once

#include <QString>

// The desktop's font settings as fontconfig resolves them.
namespace DesktopFonts {
// The family fontconfig gives Latin text in the sans-serif style, whatever the session's language:
// under a Japanese locale the plain "sans-serif" answer is a Japanese font, whose Latin letters
// are not the desktop's. Empty when fontconfig cannot say.
QString latinSansFamily();
} // namespace DesktopFonts
