#pragma once

#include "Models/AppLanguage.h"
#include "Models/RegisteredWebsite.h"
#include "Services/RecommendationExclusionLabel.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AppSettings;
class QVBoxLayout;
class UsageStore;
class WebsiteStore;

// "候補の並び順": usage learning on or off, the candidates kept out of the empty launcher's
// recommendations (each can be restored), and a reset of everything learned.
class CandidateOrderSection : public QWidget {
    Q_OBJECT

public:
    using ApplicationName = std::function<std::optional<QString>(const QString& bundleIdentifier)>;

    CandidateOrderSection(AppSettings& settings, UsageStore& usage, WebsiteStore* websites,
                          ApplicationName applicationName, QWidget* parent = nullptr);

    // One row per excluded identifier, in the order given: an application by its installed name
    // (its identifier when not installed), a website by its name ("削除したWebサイト" when deleted),
    // anything else by the whole identifier with no kind.
    static QList<RecommendationExclusionLabel> labels(const QStringList& excludedIDs,
                                                      const QList<RegisteredWebsite>& websites,
                                                      const ApplicationName& applicationName,
                                                      AppLanguage language);

    // The installed applications changed (a scan ended): excluded applications are named anew,
    // the list drawn again only where a name changed.
    void applicationsChanged();

private:
    void rebuildExclusions();
    // The sites the rows are named from: none while the list is still read.
    QList<RegisteredWebsite> shownWebsites() const;

    AppSettings& m_settings;
    UsageStore& m_usage;
    WebsiteStore* m_websites;
    ApplicationName m_applicationName;
    QVBoxLayout* m_exclusions;
    QWidget* m_reset;
    QList<RecommendationExclusionLabel> m_shownLabels;
};
