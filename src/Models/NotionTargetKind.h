#pragma once

#include "Models/RawEnum.h"

// Where captured text goes in Notion: under a page, or as a row of a data source.
enum class NotionTargetKind { page, dataSource };

inline constexpr RawTable<NotionTargetKind, 2> kNotionTargetKindRaw{{
    {NotionTargetKind::page, "page"},
    {NotionTargetKind::dataSource, "dataSource"},
}};

inline QString toRaw(NotionTargetKind kind)
{
    return rawValueIn(kNotionTargetKindRaw, kind);
}
template <> inline std::optional<NotionTargetKind> fromRaw<NotionTargetKind>(const QString& raw)
{
    return caseForRaw(kNotionTargetKindRaw, raw);
}
