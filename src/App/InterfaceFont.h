#pragma once

#include <QString>
#include <QStringList>

// The interface's type: the desktop's sans for Latin text, then a proportional Japanese family
// with a bold weight for the rest. Without it a Japanese session draws every text, Latin too, in
// whatever Japanese font fontconfig puts first, which may be monospaced and have no bold.
namespace InterfaceFont {

inline constexpr const char* japaneseFamily = "Noto Sans CJK JP";

// The family list for a desktop font family: that family first when it is a Latin font, else
// `latinSans`; then the Japanese family when it is installed. Empty names are left out.
QStringList families(const QString& desktopFamily, const QString& latinSans);

// Sets the application font's families (size and weight stay the desktop's). Call once, after the
// application object exists and before any window is made.
void apply();

} // namespace InterfaceFont
