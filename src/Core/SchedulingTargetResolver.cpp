#include "Core/SchedulingTargetResolver.h"

namespace {
QString notFoundNotice(const QString& targetName, const QString& requested, const QString& chosen)
{
    return QStringLiteral("保存していた") + targetName + QStringLiteral("「") + requested +
           QStringLiteral("」が見つからないため、「") + chosen +
           QStringLiteral("」に登録しました。設定の「予定・メモ」で登録先を選び直せます。");
}
} // namespace

namespace SchedulingTargetResolver {

std::variant<SchedulingTargetResolution, SchedulingTargetError>
resolve(const QString& requested, const QStringList& writableTitles,
        const std::optional<QString>& defaultTitle, const QString& targetName)
{
    const QString wanted = requested.trimmed();
    if (!wanted.isEmpty() && writableTitles.contains(wanted)) {
        return SchedulingTargetResolution{wanted, std::nullopt};
    }
    if (defaultTitle && writableTitles.contains(*defaultTitle)) {
        if (wanted.isEmpty()) {
            return SchedulingTargetResolution{*defaultTitle, std::nullopt};
        }
        return SchedulingTargetResolution{*defaultTitle, notFoundNotice(targetName, wanted, *defaultTitle)};
    }
    if (writableTitles.isEmpty()) {
        return SchedulingTargetError::noWritableTarget;
    }
    const QString& first = writableTitles.first();
    if (!wanted.isEmpty()) {
        return SchedulingTargetResolution{first, notFoundNotice(targetName, wanted, first)};
    }
    return SchedulingTargetResolution{first, QStringLiteral("既定の") + targetName +
                                                 QStringLiteral("に書き込めないため、「") + first +
                                                 QStringLiteral("」に登録しました。")};
}

} // namespace SchedulingTargetResolver
