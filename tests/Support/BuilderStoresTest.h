#pragma once

#include "Core/IndexedApplication.h"
#include "Models/AppSettings.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeUserDefaults.h"
#include "Views/Builder/WorkflowBuilderView.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The stores the command builder works on, in one temporary folder, and the application index
// holding `applications`. Fixtures of the builder's views derive from it (the view tests alone
// include it: the builder's view is not linked into the other test programs).
class BuilderStoresTest : public ::testing::Test {
protected:
    void makeStores(const QList<IndexedApplication>& applications)
    {
        ASSERT_TRUE(m_folder.isValid());
        m_store = std::make_unique<WorkflowStore>(m_folder.path());
        m_usage = std::make_unique<UsageStore>(m_folder.path());
        m_websites = std::make_unique<WebsiteStore>(m_folder.filePath("websites.json"), QString(), QString());
        m_settings = std::make_unique<AppSettings>(m_defaults);
        m_search = std::make_unique<SearchCoordinator>(*m_settings, *m_usage, m_store.get(), nullptr, nullptr,
                                                       nullptr, nullptr);
        m_search->setApplications(applications);
    }

    // What a builder view over these stores is given; the rest stays unset.
    WorkflowBuilderView::Services builderServices(AppLanguage language)
    {
        WorkflowBuilderView::Services services(*m_store);
        services.usage = m_usage.get();
        services.websites = m_websites.get();
        services.applications = m_search.get();
        services.defaults = &m_defaults;
        services.language = language;
        return services;
    }

    QTemporaryDir m_folder;
    FakeUserDefaults m_defaults;
    std::unique_ptr<WorkflowStore> m_store;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<WebsiteStore> m_websites;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SearchCoordinator> m_search;
};
