/*
 * Keeps the list of applications, its order and search, and the editing state of the selected one,
 * and writes edits to the alias store. A scan's result passes from the worker through
 * setApplications into three parallel lists, and rows are then handed out as places in them, so
 * sorting and searching move numbers instead of applications. The order and the filtered rows are
 * caches, made when first asked for and dropped when something they depend on changes; the drop
 * must come before listChanged, since listeners read the rows again. Edits stay in member fields
 * until save, while a recorded shortcut is written at once or handed back for a takeover.
 */
#include "Views/Settings/ApplicationSettingsModel.h"

#include "Core/GlobalShortcutPolicy.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/TextFold.h"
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
#include <numeric>
#include <vector>

namespace ApplicationSettingsSortPolicy {

// Reads back what toRaw writes, so the two must use the same words.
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
    // There is no default case, so a compiler can warn when a new order is added but not handled
    // here.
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

// Position in the result is the rank, the value is the place in the input: for the names B, A, C
// the result is 1, 0, 2.
QList<qsizetype> nameOrder(const QList<IndexedApplication>& applications, const QCollator& collator)
{
    QStringList names;
    names.reserve(applications.size());
    for (const IndexedApplication& application : applications) {
        names.append(application.name);
    }
    return LocalizedStandardOrder::places(names, collator);
}

QList<qsizetype> ordered(const QList<IndexedApplication>& applications, const QList<qsizetype>& byName,
                         Order order, const UsageStore* usage)
{
    // Without usage data there is nothing to rank by, so even a usage order falls back to the name
    // order.
    if (order == Order::name || !usage) {
        return byName;
    }
    // Use first, then the name order the list already has: a stable sort keeps it among equals.
    std::vector<QDateTime> lastUsed(std::size_t(applications.size()));
    // The counts stay zero in the recently used order, so the comparison below ties on them and
    // the date decides. In the frequently used order the count decides and the date only breaks
    // ties.
    std::vector<qint64> counts(std::size_t(applications.size()), 0);
    for (qsizetype i = 0; i < applications.size(); ++i) {
        // The same form of id that candidateID gives; a different prefix here would find no
        // recorded use.
        const QString id = QStringLiteral("app:") + applications.at(i).bundleIdentifier;
        lastUsed[std::size_t(i)] = usage->lastUsed(id);
        if (order == Order::frequentlyUsed) {
            counts[std::size_t(i)] = usage->records().value(id).count;
        }
    }
    QList<qsizetype> places = byName;
    // With counts 2, 5, 5 for places 0, 1, 2 and place 2 used last, the result is 2, 1, 0. An
    // invalid date compares below every valid one and so sinks to the end of its group.
    std::stable_sort(places.begin(), places.end(), [&](qsizetype a, qsizetype b) {
        const auto i = std::size_t(a);
        const auto j = std::size_t(b);
        if (counts[i] != counts[j]) {
            return counts[i] > counts[j];
        }
        return lastUsed[i] > lastUsed[j];
    });
    return places;
}

// Does the whole work in one call, for a caller with no name order at hand: orders by name,
// reorders by use, then copies the applications in that sequence.
QList<IndexedApplication> sorted(QList<IndexedApplication> applications, Order order, const UsageStore* usage)
{
    const QList<qsizetype> places =
        ordered(applications, nameOrder(applications, LocalizedStandardOrder::collator()), order, usage);
    QList<IndexedApplication> result;
    result.reserve(applications.size());
    for (const qsizetype place : places) {
        result.append(applications.at(place));
    }
    return result;
}

} // namespace ApplicationSettingsSortPolicy

// The store and settings are held by reference, so they must outlive the model. The connections
// name this object as their context and end with it.
ApplicationSettingsModel::ApplicationSettingsModel(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_aliasRows = AliasRows::fromTexts({});
    // New aliases change the keys and captions: made again, then the list follows.
    connect(&m_inputs.store, &ApplicationAliasStore::registrationsChanged, this, [this] {
        prepareEntries();
        emit listChanged();
    });
    connect(&m_inputs.settings, &AppSettings::applicationSettingsSortOrderChanged, this, [this] {
        forgetOrder();
        emit listChanged();
    });
    if (m_inputs.usage) {
        // A pin changes how a row looks but not its place, so the signal is passed on and both
        // caches stay.
        connect(m_inputs.usage, &UsageStore::pinnedCandidateIDsChanged, this,
                &ApplicationSettingsModel::listChanged);
        // An application just opened moves up in the usage orders while the page is shown.
        connect(m_inputs.usage, &UsageStore::recordsChanged, this, [this] {
            if (sortOrder() != ApplicationSettingsSortPolicy::Order::name) {
                forgetOrder();
                emit listChanged();
            }
        });
    }
}

ApplicationSettingsModel::~ApplicationSettingsModel() = default;

// An application without a bundle identifier has no candidate id; a bare prefix would be shared by
// all such applications.
std::optional<QString> ApplicationSettingsModel::candidateID(const IndexedApplication& application)
{
    if (application.bundleIdentifier.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("app:") + application.bundleIdentifier;
}

// Touches no member, which lets it run on the worker thread. Index i means the same application in
// the folded names as in the applications, while the name order holds such indexes.
ApplicationSettingsModel::Scanned ApplicationSettingsModel::prepared(QList<IndexedApplication> applications,
                                                                     const QCollator& collator)
{
    Scanned scanned;
    scanned.nameOrder = ApplicationSettingsSortPolicy::nameOrder(applications, collator);
    scanned.foldedNames.reserve(applications.size());
    for (const IndexedApplication& application : applications) {
        scanned.foldedNames.append(TextFold::fold(application.name));
    }
    // Moved only now, because the name order and the folding above still read the list.
    scanned.applications = std::move(applications);
    return scanned;
}

// Two counters with different jobs: m_loads tells how many scans are still out, m_generation which
// one counts. After two quick calls the generation is 2, so the answer carrying 1 is dropped and
// the one carrying 2 is applied.
void ApplicationSettingsModel::reloadApplications()
{
    if (!m_inputs.scan) {
        return;
    }
    ++m_loads;
    const quint64 generation = ++m_generation;
    using Watcher = QFutureWatcher<Scanned>;
    auto* watcher = new Watcher(this);
    connect(watcher, &Watcher::finished, this, [this, watcher, generation] {
        // Deletion is deferred because the watcher is still sending this signal and its result is
        // read below.
        watcher->deleteLater();
        --m_loads;
        // Loads may overlap; the latest started wins, an older answer arriving late is dropped.
        if (generation == m_generation) {
            // This path announces the change itself; the branch below only needs to tell listeners
            // that loading has ended, and does so once no scan is left.
            setApplications(watcher->result());
        } else if (m_loads == 0) {
            emit listChanged();
        }
    });
    // The names are ordered and folded on the scan's thread too, in the locale of the moment.
    const QLocale locale = LocalizedStandardOrder::collator().locale();
    // The task gets copies of the scan function and the locale and not the model, so it reads no
    // member from the other thread. The result comes back through the watcher's signal on the
    // model's thread.
    watcher->setFuture(QtConcurrent::run(m_scanner.pool(), [scan = m_inputs.scan, locale] {
        return prepared(scan(), LocalizedStandardOrder::collator(locale));
    }));
    // Sent after m_loads has grown, so a listener that asks isLoading now gets true.
    emit listChanged();
}

void ApplicationSettingsModel::setApplications(const QList<IndexedApplication>& applications)
{
    setApplications(prepared(applications, LocalizedStandardOrder::collator()));
}

// The three lists are replaced together before anything reads them, because places from one are
// used as indexes into the others. The entries are then rebuilt and the order dropped, and
// listeners are told only when list and selection agree.
void ApplicationSettingsModel::setApplications(Scanned scanned)
{
    m_applications = std::move(scanned.applications);
    m_nameOrder = std::move(scanned.nameOrder);
    m_foldedNames = std::move(scanned.foldedNames);
    prepareEntries();
    forgetOrder();
    // The selection is a path, so it survives a new scan even if the application moved within the
    // list. If it is gone, the first application of the scan takes over, which need not be the
    // first row shown; an empty list leaves no selection.
    const bool stillListed =
        m_selectedPath && std::any_of(m_applications.cbegin(), m_applications.cend(),
                                      [this](const IndexedApplication& application) {
                                          return application.url.path() == *m_selectedPath;
                                      });
    if (!stillListed) {
        m_selectedPath = m_applications.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(m_applications.first().url.path());
    }
    // Runs even when the selection stayed the same, so the editor is filled again from the store
    // after each scan.
    loadSelection();
    emit listChanged();
}

// Builds one entry per application at the same index, so a place serves both lists. The keys
// decide what a search finds but not the order, so only the filtered rows are dropped at the end.
void ApplicationSettingsModel::prepareEntries()
{
    m_entries.clear();
    m_entries.reserve(m_applications.size());
    // Aliases are few: each registration's folded text is made once, whatever the number of
    // applications.
    QHash<qsizetype, QString> foldedAliases;
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        const IndexedApplication& application = m_applications.at(i);
        // Without aliases the key is the folded name alone and the caption is the path, which is
        // therefore not searched.
        Entry entry{m_foldedNames.value(i), application.url.path()};
        if (const auto registration = m_inputs.store.registration(application);
            registration && !registration->aliases.isEmpty()) {
            entry.caption = registration->aliases.join(QStringLiteral("、"));
            QStringList folded;
            for (const QString& alias : registration->aliases) {
                folded.append(TextFold::fold(alias));
            }
            // The spaces keep a match from running across two names. A folded name mail with the
            // alias post gives "mail post", where "lp" finds nothing.
            entry.searchKey += QChar(u' ') + folded.join(QChar(u' '));
        }
        m_entries.append(std::move(entry));
    }
    m_filtered.reset();
}

// The filtered rows are taken from the order, so they can't outlive it.
void ApplicationSettingsModel::forgetOrder()
{
    m_order.reset();
    m_filtered.reset();
}

// Works the order out on the first request after forgetOrder. The reference points into the cache
// and ends with the next drop, so don't hold it across a change.
const QList<qsizetype>& ApplicationSettingsModel::orderedPlaces() const
{
    if (!m_order) {
        m_order =
            ApplicationSettingsSortPolicy::ordered(m_applications, m_nameOrder, sortOrder(), m_inputs.usage);
    }
    return *m_order;
}

// Filtering walks the ordered places and keeps their sequence, so the rows need no second sort.
// The reference is valid only until the next change of search, order, aliases or applications.
const QList<qsizetype>& ApplicationSettingsModel::filteredPlaces() const
{
    if (!m_filtered) {
        const QList<qsizetype>& ordered = orderedPlaces();
        // Text of spaces alone is trimmed to an empty query and so shows all rows.
        if (m_foldedQuery.isEmpty()) {
            m_filtered = ordered;
        } else {
            // The folded query in the keys made beforehand: case, accents, width and composed or
            // decomposed forms alike.
            QList<qsizetype> kept;
            for (const qsizetype place : ordered) {
                if (m_entries.at(place).searchKey.contains(m_foldedQuery)) {
                    kept.append(place);
                }
            }
            m_filtered = std::move(kept);
        }
    }
    return *m_filtered;
}

QList<IndexedApplication> ApplicationSettingsModel::filteredApplications() const
{
    QList<IndexedApplication> kept;
    for (const qsizetype place : filteredPlaces()) {
        kept.append(m_applications.at(place));
    }
    return kept;
}

// The text is kept as typed for the search field, while the rows depend on its trimmed and folded
// form. Going from "mail" to "mail " stores the new text but keeps the cached rows and sends no
// signal.
void ApplicationSettingsModel::setSearchText(const QString& text)
{
    if (m_searchText != text) {
        m_searchText = text;
        const QString folded = TextFold::fold(text.trimmed());
        if (folded != m_foldedQuery) {
            m_foldedQuery = folded;
            m_filtered.reset();
            emit listChanged();
        }
    }
}

ApplicationSettingsSortPolicy::Order ApplicationSettingsModel::sortOrder() const
{
    return ApplicationSettingsSortPolicy::order(m_inputs.settings.applicationSettingsSortOrder());
}

// Only writes the setting. The settings' change signal, connected in the constructor, drops the
// cached order and announces the list.
void ApplicationSettingsModel::setSortOrder(ApplicationSettingsSortPolicy::Order order)
{
    m_inputs.settings.setApplicationSettingsSortOrder(ApplicationSettingsSortPolicy::toRaw(order));
}

// Asks the store afresh, whereas captionAt returns the text made by prepareEntries. Both follow
// the same rule and must be changed together.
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

// The path is not checked against the list; one that is not in it simply gives no selected
// application. Choosing the same path again returns early and leaves unsaved edits alone.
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

// Replaces the editor's fields with what the store holds, or with empty values for an application
// it does not know. Unsaved edits and the message are lost, so a caller with a message to show
// must set it afterwards. With no selected application the fields stay as they are and no signal
// is sent.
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

// Recognises the confirmations by their wording in the current language and takes all other text
// for a failure. A new confirmation must be added to this list, or it would show as an error.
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

// This and the editing methods after it change only the fields here: they send no signal and leave
// the store alone until save. An unknown row id changes nothing.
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
    // Each row gets its own id, so later edits find it whatever its position and even when two
    // texts are equal.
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
    // Sites still read at start are not waited for (the page opens at once): their tags join the
    // suggestions the next time the editor is filled.
    if (!m_inputs.websites || !m_inputs.websites->isLoaded()) {
        return LauncherTagPolicy::catalog(applicationTags);
    }
    // The sites' tags as their store counts them, not gone through site by site.
    return m_inputs.websites->tagCatalog(applicationTags, {});
}

// On failure it returns before the fields are loaded again, so what the user typed stays in the
// editor beside the error.
void ApplicationSettingsModel::save()
{
    const auto application = selectedApplication();
    if (!application) {
        return;
    }
    // Text still standing in the tag field counts as well, so a tag typed but not yet confirmed is
    // saved with the others.
    const QStringList tags = LauncherTagPolicy::normalized(m_tags + TagEditing::committed({}, m_tagInput));
    const std::optional<QString> shortcut =
        m_globalShortcut.isEmpty() ? std::nullopt : std::optional<QString>(m_globalShortcut);
    if (const auto failure =
            m_inputs.store.save(*application, AliasRows::texts(m_aliasRows), shortcut, tags)) {
        setMessage(description(*failure, m_inputs.settings.appLanguage()));
        return;
    }
    // Loading first shows the values as the store now holds them. It also clears the message, so
    // the confirmation has to come after it.
    loadSelection();
    setMessage(siteText(SiteText::appSaved, m_inputs.settings.appLanguage()));
}

// The checks run from cheap to wide: empty text removes the shortcut, then it must be usable, must
// differ from the launcher's own key, and must have no other holder. Stored means only that the
// caller has nothing left to ask; it is also returned without a selection, and a failed write is
// reported through the message.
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
    // Holders and the launcher key are compared in canonical form too, so two spellings of the
    // same keys count as equal.
    const QString canonical = shortcut->canonicalValue();
    if (canonical == WebsiteSettingsModel::hotKeyCanonical(m_inputs.settings.hotKey())) {
        return Refused{
            siteText(SiteText::launcherKey, language, {WorkflowShortcutRecorder::displayText(canonical)})};
    }
    // A missing workflow or website store adds an empty list, so the remaining holders are still
    // checked.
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
        // The selected application may already hold this shortcut; recording it again is no
        // conflict. Both paths are standardized so that different spellings of one location match.
        if (app && ApplicationAliasStore::standardizedPath(app->path) == path) {
            continue;
        }
        // Nothing is written yet: the first other holder goes back to the caller, who passes this
        // value to takeOver once the user agrees.
        return NeedsTakeover{ShortcutTakeover{canonical, holder, *application}};
    }
    saveShortcut(canonical, *application);
    return Stored{};
}

// Writes the shortcut with the aliases from the store and not those in the editor, so unsaved
// alias edits don't slip in with it. An empty value means removal.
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
    // Set only after the write succeeded, so after a failure the editor still shows the earlier
    // shortcut. Listeners read this field on the signal that follows.
    m_globalShortcut = value;
    emit editorReloaded();
    setMessage(siteText(value.isEmpty() ? SiteText::shortcutRemoved : SiteText::shortcutSaved, language));
}

// The owner gives up the shortcut first, and the application gets it only if that worked;
// otherwise both would hold the same keys. The owner is found by id or path in the current lists,
// and one that has gone since the question was asked needs no clearing.
void ApplicationSettingsModel::takeOver(const ShortcutTakeover& takeover)
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    std::optional<QString> failure;
    if (const auto* workflow = std::get_if<GlobalShortcutAssignment::Workflow>(&takeover.owner.target)) {
        if (m_inputs.workflows) {
            // The loop variable is a copy: clearing its shortcut changes nothing until the store
            // takes the copy back.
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
    // One check for all three kinds of owner: the message names the failed release, and the
    // application's own registration is left untouched.
    if (failure) {
        setMessage(*failure);
        return;
    }
    saveShortcut(takeover.value, takeover.application);
}

void ApplicationSettingsModel::removeShortcut()
{
    // Takes the same path as recording an empty text; without a selection it does nothing.
    if (const auto application = selectedApplication()) {
        saveShortcut(QString(), *application);
    }
}
