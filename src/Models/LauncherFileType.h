#pragma once

#include "Models/RawEnum.h"

#include <QStringList>

// The launcher's file-type filter: one type chosen from the chip keeps only files whose path
// extension belongs to it.
enum class LauncherFileType { pdf, image, text, svg, slides, document, spreadsheet };

inline constexpr RawTable<LauncherFileType, 7> kLauncherFileTypeRaw{{
    {LauncherFileType::pdf, "pdf"},
    {LauncherFileType::image, "image"},
    {LauncherFileType::text, "text"},
    {LauncherFileType::svg, "svg"},
    {LauncherFileType::slides, "slides"},
    {LauncherFileType::document, "document"},
    {LauncherFileType::spreadsheet, "spreadsheet"},
}};

inline QString toRaw(LauncherFileType type)
{
    return rawValueIn(kLauncherFileTypeRaw, type);
}
template <> inline std::optional<LauncherFileType> fromRaw<LauncherFileType>(const QString& raw)
{
    return caseForRaw(kLauncherFileTypeRaw, raw);
}

namespace LauncherFileTypes {
inline std::array<LauncherFileType, 7> allCases()
{
    return allCasesIn(kLauncherFileTypeRaw);
}
// Lower-case extensions without the dot; no extension belongs to two types.
const QStringList& extensions(LauncherFileType type);
// The first type (in case order) holding the lower-cased extension.
std::optional<LauncherFileType> forPathExtension(const QString& pathExtension);
// The file-search clause: names ending in any of the extensions, case-insensitively.
QString metadataPredicate(LauncherFileType type);
// The extension of a path's last component: the text after its last dot; empty when there is no
// dot, or the only dot starts the name (".bashrc") or ends it.
QString pathExtension(const QString& path);
} // namespace LauncherFileTypes
