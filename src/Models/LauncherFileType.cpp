/*
 * Maps file kinds to filename extensions and back, and turns a kind into a Spotlight query.
 * extensions() holds the lists that forPathExtension() and metadataPredicate() both read, so an
 * edit there changes recognition and search together.
 */
#include "Models/LauncherFileType.h"

namespace LauncherFileTypes {

// Entries must be lower-case and dotless, because forPathExtension() compares them with lowered
// input. The lists are static, so the returned reference outlives the call.
const QStringList& extensions(LauncherFileType type)
{
    static const QStringList pdf{QStringLiteral("pdf")};
    static const QStringList image{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("heic"), QStringLiteral("gif"), QStringLiteral("webp"),
                                   QStringLiteral("tif"),  QStringLiteral("tiff")};
    static const QStringList text{QStringLiteral("md"), QStringLiteral("markdown"), QStringLiteral("txt")};
    static const QStringList svg{QStringLiteral("svg")};
    static const QStringList slides{QStringLiteral("pptx"), QStringLiteral("ppt"), QStringLiteral("key")};
    static const QStringList document{QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("pages")};
    static const QStringList spreadsheet{QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv"),
                                         QStringLiteral("numbers")};
    switch (type) {
    case LauncherFileType::pdf:
        return pdf;
    case LauncherFileType::image:
        return image;
    case LauncherFileType::text:
        return text;
    case LauncherFileType::svg:
        return svg;
    case LauncherFileType::slides:
        return slides;
    case LauncherFileType::document:
        return document;
    case LauncherFileType::spreadsheet:
        return spreadsheet;
    }
    // Reached only by a value outside the cases above; the reference still has to name a list.
    return pdf;
}

std::optional<LauncherFileType> forPathExtension(const QString& pathExtension)
{
    if (pathExtension.isEmpty()) {
        return std::nullopt;
    }
    const QString lowered = pathExtension.toLower();
    for (const LauncherFileType type : allCases()) {
        if (extensions(type).contains(lowered)) {
            return type;
        }
    }
    return std::nullopt;
}

// Joins one filename clause per extension; the c modifier ignores case. The parentheses keep the
// || group whole when combined with other conditions: svg gives (kMDItemFSName == '*.svg'c).
QString metadataPredicate(LauncherFileType type)
{
    QStringList clauses;
    for (const QString& extension : extensions(type)) {
        clauses.append(QStringLiteral("kMDItemFSName == '*.%1'c").arg(extension));
    }
    return QLatin1Char('(') + clauses.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString pathExtension(const QString& path)
{
    // Trailing slashes go first, so a folder path such as "/a/Deck.key/" still yields "key".
    QStringView name(path);
    while (name.endsWith(QLatin1Char('/'))) {
        name.chop(1);
    }
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Rejects names with no dot, only a leading dot (".profile", index 0) or a final dot
    // ("notes."); "a.tar.gz" yields "gz".
    if (dot <= 0 || dot == name.size() - 1) {
        return {};
    }
    return name.mid(dot + 1).toString();
}

} // namespace LauncherFileTypes
