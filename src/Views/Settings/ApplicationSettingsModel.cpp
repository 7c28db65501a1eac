#include "Views/Settings/ApplicationSettingsModel.h"

#include "Core/GlobalShortcutPolicy.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/TagEditorField.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace ApplicationSettingsSortPolicy {

Order order(const QString& raw)
{
    if (raw == QLatin1String("recentlyUsed")) {
        return Order::recentlyUsed;
    }
    if (raw == QLatin1String("frequentlyUsed")) {
        return Order::frequentlyUsed;
    }
    return Order::name;
}

QString toRaw(Order order)
{
    switch (order) {
    case Order::recentlyUsed:
        return QStringLiteral("recentlyUsed");
    case Order::frequentlyUsed:
        return QStringLiteral("frequentlyUsed");
    case Order::name:
        break;
    }
    return QStringLiteral("name");
}

QList<IndexedApplication> sorted(QList<IndexedApplication> applications, Order order, const UsageStore* usage)
{
    struct Keyed {
        IndexedApplication application;
        QDateTime lastUsed;
        qint64 count = 0;
    };
    QList<Keyed> keyed;
    keyed.reserve(applications.size());
    for (IndexedApplication& application : applications) {
        const QString id = QStringLiteral("app:") + application.bundleIdentifier;
        Keyed entry{std::move(application), {}, 0};
        if (usage) {
            entry.lastUsed = usage->lastUsed(id);
            entry.count = usage->records().value(id).count;
        }
        keyed.append(std::move(entry));
    }
    const QCollator collator = LocalizedStandardOrder::collator();
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (order == Order::frequentlyUsed && a.count != b.count) {
            return a.count > b.count;
        }
        if (order != Order::name && a.lastUsed != b.lastUsed) {
            return a.lastUsed > b.lastUsed;
        }
        return collator.compare(a.application.name, b.application.name) < 0;
    });
    QList<IndexedApplication> result;
    result.reserve(keyed.size());
    for (Keyed& entry : keyed) {
        result.append(std::move(entry.application));
    }
    return result;
}

} // namespace ApplicationSettingsSortPolicy

ApplicationSettingsModel::ApplicationSettingsModel(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_aliasRows = AliasRows::fromTexts({});
    connect(&m_inputs.store, &ApplicationAliasStore::registrationsChanged, this,
            &ApplicationSettingsModel::listChanged);
    connect(&m_inputs.settings, &AppSettings::applicationSettingsSortOrderChanged, this,
            &ApplicationSettingsModel::listChanged);
    if (m_inputs.usage) {
        connect(m_inputs.usage, &UsageStore::pinnedCandidateIDsChanged, this,
                &ApplicationSettingsModel::listChanged);
    }
}

ApplicationSettingsModel::~ApplicationSettingsModel() = default;

std::optional<QString> ApplicationSettingsModel::candidateID(const IndexedApplication& application)
{
    if (application.bundleIdentifier.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("app:") + application.bundleIdentifier;
}

void ApplicationSettingsModel::reloadApplications()
{
    if (!m_inputs.scan) {
        return;
    }
    ++m_loads;
    const quint64 generation = ++m_generation;
    auto* watcher = new QFutureWatcher<QList<IndexedApplication>>(this);
    connect(watcher, &QFutureWatcher<QList<IndexedApplication>>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        --m_loads;
        // Loads may overlap; the latest started wins, an older answer arriving late is dropped.
        if (generation == m_generation) {
            setApplications(watcher->result());
        } else if (m_loads == 0) {
            emit listChanged();
        }
    });
    watcher->setFuture(QtConcurrent::run(m_scanner.pool(), m_inputs.scan));
    emit listChanged();
}

void ApplicationSettingsModel::setApplications(const QList<IndexedApplication>& applications)
{
    m_applications = applications;
    const bool stillListed =
        m_selectedPath && std::any_of(applications.cbegin(), applications.cend(),
                                      [this](const IndexedApplication& application) {
                                          return application.url.path() == *m_selectedPath;
                                      });
    if (!stillListed) {
        m_selectedPath =
            applications.isEmpty() ? std::nullopt : std::optional<QString>(applications.first().url.path());
    }
    loadSelection();
    emit listChanged();
}

QList<IndexedApplication> ApplicationSettingsModel::filteredApplications() const
{
    const QString query = m_searchText.trimmed();
    QList<IndexedApplication> kept;
    for (const IndexedApplication& application : m_applications) {
        if (!query.isEmpty()) {
            QStringList words{application.name};
            if (const auto registration = m_inputs.store.registration(application)) {
                words += registration->aliases;
            }
            if (!words.join(QChar(u' ')).contains(query, Qt::CaseInsensitive)) {
                continue;
            }
        }
        kept.append(application);
    }
    return ApplicationSettingsSortPolicy::sorted(kept, sortOrder(), m_inputs.usage);
}

void ApplicationSettingsModel::setSearchText(const QString& text)
{
    if (m_searchText != text) {
        m_searchText = text;
        emit listChanged();
    }
}

ApplicationSettingsSortPolicy::Order ApplicationSettingsModel::sortOrder() const
{
    return ApplicationSettingsSortPolicy::order(m_inputs.settings.applicationSettingsSortOrder());
}

void ApplicationSettingsModel::setSortOrder(ApplicationSettingsSortPolicy::Order order)
{
    m_inputs.settings.setApplicationSettingsSortOrder(ApplicationSettingsSortPolicy::toRaw(order));
}

QString ApplicationSettingsModel::rowCaption(const IndexedApplication& application) const
{
    const auto registration = m_inputs.store.registration(application);
    if (registration && !registration->aliases.isEmpty()) {
        return registration->aliases.join(QStringLiteral("、"));
    }
    return application.url.path();
}

bool ApplicationSettingsModel::isPinned(const QString& candidateID) const
{
    return m_inputs.usage && m_inputs.usage->pinnedCandidateIDs().contains(candidateID);
}

void ApplicationSettingsModel::select(const std::optional<QString>& path)
{
    if (m_selectedPath == path) {
        return;
    }
    m_selectedPath = path;
    loadSelection();
    emit listChanged();
}

std::optional<IndexedApplication> ApplicationSettingsModel::selectedApplication() const
{
    if (!m_selectedPath) {
        return std::nullopt;
    }
    for (const IndexedApplication& application : m_applications) {
        if (application.url.path() == *m_selectedPath) {
            return application;
        }
    }
    return std::nullopt;
}

void ApplicationSettingsModel::loadSelection()
{
    const auto application = selectedApplication();
    if (!application) {
        return;
    }
    const auto registration = m_inputs.store.registration(*application);
    m_aliasRows = AliasRows::fromTexts(registration ? registration->aliases : QStringList());
    m_tags = registration ? registration->tags : QStringList();
    m_tagInput.clear();
    m_globalShortcut = registration ? registration->globalShortcut.value_or(QString()) : QString();
    m_message.reset();
    emit editorReloaded();
    emit messageChanged();
}

bool ApplicationSettingsModel::isErrorMessage(const QString& text) const
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    for (SiteText confirmation : {SiteText::appSaved, SiteText::shortcutSaved, SiteText::shortcutRemoved}) {
        if (text == siteText(confirmation, language)) {
            return false;
        }
    }
    return true;
}

std::optional<SettingsSaveBarStatus> ApplicationSettingsModel::status() const
{
    if (!m_message) {
        return std::nullopt;
    }
    return SettingsSaveBarStatus{*m_message, isErrorMessage(*m_message)};
}

void ApplicationSettingsModel::setMessage(const std::optional<QString>& message)
{
    m_message = message;
    emit messageChanged();
}

void ApplicationSettingsModel::setAliasText(const QUuid& row, const QString& text)
{
    for (AliasRow& alias : m_aliasRows) {
        if (alias.id == row) {
            alias.text = text;
        }
    }
}

void ApplicationSettingsModel::addAliasRow(const QUuid& after)
{
    m_aliasRows = AliasRows::insertedAfter(m_aliasRows, after);
}

void ApplicationSettingsModel::appendAliasRow()
{
    m_aliasRows.append({QUuid::createUuid(), QString()});
}

void ApplicationSettingsModel::removeAliasRow(const QUuid& row)
{
    m_aliasRows = AliasRows::without(m_aliasRows, row);
}

void ApplicationSettingsModel::setTags(const QStringList& tags)
{
    m_tags = tags;
}

void ApplicationSettingsModel::setTagInput(const QString& text)
{
    m_tagInput = text;
}

QStringList ApplicationSettingsModel::tagSuggestions() const
{
    QList<QStringList> applicationTags;
    for (const RegisteredApplicationAlias& registration : m_inputs.store.registrations()) {
        applicationTags.append(registration.tags);
    }
    if (!m_inputs.websites) {
        return LauncherTagPolicy::catalog(applicationTags);
    }
    // The sites' tags as their store counts them, not gone through site by site.
    return m_inputs.websites->tagCatalog(applicationTags, {});
}

void ApplicationSettingsModel::save()
{
    const auto application = selectedApplication();
    if (!application) {
        return;
    }
    const QStringList tags = LauncherTagPolicy::normalized(m_tags + TagEditing::committed({}, m_tagInput));
    const std::optional<QString> shortcut =
        m_globalShortcut.isEmpty() ? std::nullopt : std::optional<QString>(m_globalShortcut);
    if (const auto failure =
            m_inputs.store.save(*application, AliasRows::texts(m_aliasRows), shortcut, tags)) {
        setMessage(description(*failure, m_inputs.settings.appLanguage()));
        return;
    }
    loadSelection();
    setMessage(siteText(SiteText::appSaved, m_inputs.settings.appLanguage()));
}

ApplicationSettingsModel::ShortcutOutcome ApplicationSettingsModel::recordShortcut(const QString& text)
{
    const auto application = selectedApplication();
    if (!application) {
        return Stored{};
    }
    const AppLanguage language = m_inputs.settings.appLanguage();
    if (text.isEmpty()) {
        saveShortcut(QString(), *application);
        return Stored{};
    }
    const auto shortcut = GlobalShortcutPolicy::parseUsable(text);
    if (!shortcut) {
        return Refused{siteText(SiteText::usableModifiers, language)};
    }
    const QString canonical = shortcut->canonicalValue();
    if (canonical == WebsiteSettingsModel::hotKeyCanonical(m_inputs.settings.hotKey())) {
        return Refused{
            siteText(SiteText::launcherKey, language, {WorkflowShortcutRecorder::displayText(canonical)})};
    }
    const auto holders = GlobalShortcutPolicy::assignments(
        m_inputs.workflows ? m_inputs.workflows->workflows() : QList<WorkflowDefinition>(),
        m_inputs.websites ? m_inputs.websites->websites() : QList<RegisteredWebsite>(),
        m_inputs.store.registrations(), false);
    const QString path = ApplicationAliasStore::standardizedPath(application->url.path());
    for (const GlobalShortcutAssignment& holder : holders) {
        if (holder.shortcut.canonicalValue() != canonical) {
            continue;
        }
        const auto* app = std::get_if<GlobalShortcutAssignment::Application>(&holder.target);
        if (app && ApplicationAliasStore::standardizedPath(app->path) == path) {
            continue;
        }
        return NeedsTakeover{ShortcutTakeover{canonical, holder, *application}};
    }
    saveShortcut(canonical, *application);
    return Stored{};
}

void ApplicationSettingsModel::saveShortcut(const QString& value, const IndexedApplication& application)
{
    const auto registration = m_inputs.store.registration(application);
    const AppLanguage language = m_inputs.settings.appLanguage();
    if (const auto failure = m_inputs.store.save(
            application, registration ? registration->aliases : QStringList(),
            value.isEmpty() ? std::nullopt : std::optional<QString>(value), std::nullopt)) {
        setMessage(description(*failure, language));
        return;
    }
    m_globalShortcut = value;
    emit editorReloaded();
    setMessage(siteText(value.isEmpty() ? SiteText::shortcutRemoved : SiteText::shortcutSaved, language));
}

void ApplicationSettingsModel::takeOver(const ShortcutTakeover& takeover)
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    std::optional<QString> failure;
    if (const auto* workflow = std::get_if<GlobalShortcutAssignment::Workflow>(&takeover.owner.target)) {
        if (m_inputs.workflows) {
            for (WorkflowDefinition definition : m_inputs.workflows->workflows()) {
                if (definition.id == workflow->id) {
                    definition.globalShortcut.reset();
                    if (const auto error = m_inputs.workflows->add(definition);
                        error && !error->commandWasSaved()) {
                        failure = error->errorDescription(language);
                    }
                    break;
                }
            }
        }
    } else if (const auto* website = std::get_if<GlobalShortcutAssignment::Website>(&takeover.owner.target)) {
        if (m_inputs.websites) {
            for (RegisteredWebsite site : m_inputs.websites->websites()) {
                if (site.id == website->id) {
                    site.globalShortcut.reset();
                    if (const auto error = m_inputs.websites->upsert(site)) {
                        failure = description(*error, language);
                    }
                    break;
                }
            }
        }
    } else if (const auto* app = std::get_if<GlobalShortcutAssignment::Application>(&takeover.owner.target)) {
        if (const auto error = m_inputs.store.clearGlobalShortcut(app->path)) {
            failure = description(*error, language);
        }
    }
    if (failure) {
        setMessage(*failure);
        return;
    }
    saveShortcut(takeover.value, takeover.application);
}

void ApplicationSettingsModel::removeShortcut()
{
    if (const auto application = selectedApplication()) {
        saveShortcut(QString(), *application);
    }
}
