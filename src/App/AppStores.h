#pragma once

#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/AppleNotesService.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/ClipboardStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/DraftStore.h"
#include "Services/EventKitService.h"
#include "Services/NotionService.h"
#include "Services/QuickCommandStore.h"
#include "Services/SnippetStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include <QNetworkAccessManager>

#include <memory>

// The program's stores, one file or folder each in the data folder, and the services that save
// notes, Notion pages, reminders and events, made once by the composition root.
struct AppStores {
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<SnippetStore> snippets;
    std::unique_ptr<ClipboardStore> clipboard;
    std::unique_ptr<ActivityHistoryStore> activityHistory;
    std::unique_ptr<UsageActivityStore> usageActivity;
    std::unique_ptr<DockStore> dock;
    std::unique_ptr<WorkflowStore> workflows;
    std::unique_ptr<QuickCommandStore> quickCommands;
    std::unique_ptr<EventKitService> eventKit;
    std::unique_ptr<AppleNotesService> appleNotes;
    std::unique_ptr<DraftStore> drafts;
    std::unique_ptr<QNetworkAccessManager> network; // the Notion service's; made with it
    std::unique_ptr<NotionService> notion;
    std::unique_ptr<WebsiteStore> websites;
    std::unique_ptr<ApplicationAliasStore> applicationAliases;
    std::unique_ptr<CallWordStore> callWords;
    std::unique_ptr<AccessibilityPermissionMonitor> permissionMonitor;
};
