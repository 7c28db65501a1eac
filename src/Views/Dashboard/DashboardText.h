/*
 * Names the dashboard's texts by key, so that callers ask for a wording by meaning and language
 * and never hold the strings themselves.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The usage dashboard's interface texts, looked up in the interface language with %1, %2 filled.
enum class DashboardText : int {
    // Values count up from 0 in the order written here, so inserting or moving a key renumbers
    // those after it.
    title,
    periodPicker,
    days7,
    days30,
    days90,
    allTime,
    share,
    privacy,
    historyOff,
    retentionNote,
    allTimeNote,
    openHistorySettings,
    emptyTitle,
    emptyDetail,
    callsTitle,
    busiestTitle,
    busiestCaption,
    busiestAllTime,
    itemsTitle,
    itemsCaption,
    callCount,
    itemCount,
    busiestValue,
    heatMapTitle,
    heatMapCell,
    rankingCaption,
    rankingApplications,
    rankingWebsites,
    rankingCommands,
    rankingEmpty,
    inDock,
    pinned,
    dockTitle,
    dockEmpty,
    dockAutomatic,
    dockManual,
    openDock,
    dockCaption,
    dockNotFound,
    dockOverLimit,
    addTop,
    dockFull,
    kindApplication,
    kindWebsite,
    kindCommand,
    kindScheduling,
    // Activity history section.
    historySaving,
    historySwitch,
    historyRetention,
    historyRetentionDays,
    historySecretsNote,
    historyDashboardNote,
    historyRecent,
    historyEmptyTitle,
    historyEmptyDetail,
    historyCopy,
    historyCopyHelp,
    historyClear,
    historyClearQuestion,
    historyClearDetail,
};

bool dashboardTextTableIsInKeyOrder();
// The first argument can also choose the wording: "1" given with retentionNote or
// historyRetentionDays selects the singular English form.
QString dashboardText(DashboardText key, AppLanguage language, const QStringList& arguments = {});
// Monday first, as the heat map's rows.
QString weekdayName(int row, AppLanguage language);
