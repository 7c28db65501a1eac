#include "Core/ShareCardComposer.h"

#include "Models/InterfaceText.h"
#include "Models/TextTable.h"

#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

QString format(const QDateTime& date, const char* pattern, const char* locale, const QByteArray& timeZoneID)
{
    const QByteArray zoneID = timeZoneID.isEmpty() ? QTimeZone::systemTimeZoneId() : timeZoneID;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(pattern), icu::Locale(locale), status);
    if (U_FAILURE(status)) {
        return {};
    }
    // Always the Gregorian calendar: a Japanese or Buddhist system calendar must not change the
    // years the card or the file name shows.
    auto* calendar = new icu::GregorianCalendar(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID.toStdString())),
        icu::Locale(locale), status);
    if (U_FAILURE(status)) {
        delete calendar;
        return {};
    }
    formatter.adoptCalendar(calendar);
    icu::UnicodeString text;
    formatter.format(UDate(date.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString placeholder(const char* japanese, const char* english, int position, AppLanguage language)
{
    return TextTable::pick(japanese, english, language, {}) + QString::number(position);
}

QList<ShareCardEntry> entries(const QList<UsageRankingEntry>& ranking, qsizetype limit, bool hides,
                              const QString& hiddenID, const char* japanese, const char* english,
                              const QString& symbol, AppLanguage language)
{
    QList<ShareCardEntry> result;
    for (qsizetype i = 0; i < ranking.size() && i < limit; ++i) {
        const UsageRankingEntry& entry = ranking[i];
        if (hides) {
            const int position = int(i + 1);
            result.append({hiddenID + QString::number(position),
                           placeholder(japanese, english, position, language), entry.count,
                           UsageItemIcon::symbol(symbol)});
        } else {
            result.append({entry.item.id, entry.item.title, entry.count, entry.item.icon});
        }
    }
    return result;
}

} // namespace

namespace ShareCardComposer {

ShareCardContent compose(const UsageDashboardSummary& summary, bool hidesSiteNames, bool hidesCounts,
                         bool hidesCommandNames, AppLanguage language, const QByteArray& timeZoneID)
{
    ShareCardContent content;
    switch (summary.period) {
    case UsageDashboardPeriod::days7:
        content.periodTitle = language.text(UiText::periodLast7Days);
        break;
    case UsageDashboardPeriod::days30:
        content.periodTitle = language.text(UiText::periodLast30Days);
        break;
    case UsageDashboardPeriod::days90:
        content.periodTitle = language.text(UiText::periodLast90Days);
        break;
    case UsageDashboardPeriod::allTime:
        content.periodTitle = language.text(UiText::periodAllTime);
        break;
    }
    content.dateRangeText = dateRangeText(summary.start, summary.end, language, timeZoneID);
    content.total = summary.total;
    content.applications =
        entries(summary.ranking(UsageItemKind::application), 5, false, {}, "", "", {}, language);
    content.websites =
        entries(summary.ranking(UsageItemKind::website), 3, hidesSiteNames, QStringLiteral("hidden-website-"),
                "Webサイト", "Website ", QStringLiteral("globe"), language);
    content.commands = entries(summary.ranking(UsageItemKind::command), 3, hidesCommandNames,
                               QStringLiteral("hidden-command-"), "コマンド", "Command ",
                               QStringLiteral("command"), language);
    const std::pair<UsageItemKind, std::pair<const char*, const char*>> kinds[] = {
        {UsageItemKind::application, {"アプリ", "Applications"}},
        {UsageItemKind::website, {"Webサイト", "Websites"}},
        {UsageItemKind::command, {"コマンド", "Commands"}},
        {UsageItemKind::scheduling, {"予定・メモ", "Calendar & Notes"}},
    };
    for (const auto& [kind, title] : kinds) {
        if (const qint64 count = summary.countsByKind.value(kind); count > 0) {
            content.breakdown.append({TextTable::pick(title.first, title.second, language, {}), count});
        }
    }
    content.hidesCounts = hidesCounts;
    return content;
}

std::optional<QString> dateRangeText(const std::optional<QDateTime>& start, const QDateTime& end,
                                     AppLanguage language, const QByteArray& timeZoneID)
{
    if (!start) {
        return std::nullopt;
    }
    const bool sameYear = format(*start, "y", "en", timeZoneID) == format(end, "y", "en", timeZoneID);
    if (language == AppLanguage::english) {
        return format(*start, sameYear ? "MMM d" : "MMM d, yyyy", "en", timeZoneID) + QStringLiteral(" – ") +
               format(end, "MMM d, yyyy", "en", timeZoneID);
    }
    return format(*start, "yyyy年M月d日", "ja", timeZoneID) + QStringLiteral(" – ") +
           format(end, sameYear ? "M月d日" : "yyyy年M月d日", "ja", timeZoneID);
}

QString fileNameDate(const QDateTime& now, const QByteArray& timeZoneID)
{
    return format(now, "yyyy-MM-dd", "en_US_POSIX", timeZoneID);
}

} // namespace ShareCardComposer
