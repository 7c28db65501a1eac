#include "Core/TextFold.h"

#include "Core/PlainText.h"

#include <QLocale>

namespace {

// Half-width katakana U+FF61..U+FF9F and their full-width forms; the two sound marks become the
// combining marks, which the fold then removes with every other mark.
constexpr char16_t kHalfwidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A,
};
static_assert(std::size(kHalfwidthKana) == 0xFF9F - 0xFF61 + 1);

} // namespace

namespace TextFold {

QString foldWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            c = QChar(char16_t(u - 0xFEE0));
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            c = QChar(kHalfwidthKana[u - 0xFF61]);
        } else if (u == 0x3000) {
            c = QChar(u' ');
        }
    }
    return out;
}

QString fold(const QString& text)
{
    if (PlainText::isAscii(text)) {
        // Most names and queries: nothing to decompose; ASCII lower-casing is the same in every
        // locale but Turkish, which QLocale handles below.
        if (QLocale().language() != QLocale::Turkish && QLocale().language() != QLocale::Azerbaijani) {
            return text.toLower().trimmed();
        }
    }
    return foldKeepingWidth(foldWidth(text));
}

QString foldKeepingWidth(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing) {
            stripped.append(c);
        }
    }
    return QLocale().toLower(stripped).normalized(QString::NormalizationForm_C).trimmed();
}

} // namespace TextFold
