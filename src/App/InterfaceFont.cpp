#include "App/InterfaceFont.h"

#include "Platform/Linux/DesktopFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace InterfaceFont {

namespace {
// A desktop family that draws Japanese is a Japanese font, not the desktop's Latin sans; an
// unknown one (an alias such as "Sans Serif") resolves by the session's language, so it is no
// answer either.
bool isLatinFamily(const QString& family)
{
    if (family.isEmpty() || !QFontDatabase::families().contains(family)) {
        return false;
    }
    // Aliases ("Sans Serif") are listed too, but they draw in whatever family they resolve to.
    if (QFontInfo(QFont(family)).family() != family) {
        return false;
    }
    return !QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}
} // namespace

QStringList families(const QString& desktopFamily, const QString& latinSans)
{
    QStringList list;
    const QString latin = isLatinFamily(desktopFamily) ? desktopFamily : latinSans;
    if (!latin.isEmpty()) {
        list << latin;
    }
    const QString japanese = QString::fromLatin1(japaneseFamily);
    if (QFontDatabase::families().contains(japanese) && !list.contains(japanese)) {
        list << japanese;
    }
    return list;
}

void apply()
{
    QFont font = QApplication::font();
    const QStringList list = families(font.family(), DesktopFonts::latinSansFamily());
    if (!list.contains(QString::fromLatin1(japaneseFamily))) {
        // Without the Japanese family the desktop's own choice is the best there is.
        return;
    }
    font.setFamilies(list);
    QApplication::setFont(font);
}

} // namespace InterfaceFont
