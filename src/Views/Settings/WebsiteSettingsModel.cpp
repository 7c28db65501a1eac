#include "Views/Settings/WebsiteSettingsModel.h"

#include "Core/AliasPolicy.h"
#include "Core/GlobalShortcutAssignment.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/Identifiers.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Platform/DataWriteGate.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteIconCropProcessor.h"
#include "Services/WebsiteIconWork.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/TagEditorField.h"
#include "Views/Shared/WebsiteSortedSearch.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

QString WebsiteSettingsModel::hotKeyCanonical(AppSettings::HotKeyChoice choice)
{
    switch (choice) {
    case AppSettings::HotKeyChoice::commandSpace:
        return QStringLiteral("command+space");
    case AppSettings::HotKeyChoice::optionSpace:
        return QStringLiteral("option+space");
    case AppSettings::HotKeyChoice::controlSpace:
        return QStringLiteral("control+space");
    }
    return {};
}

namespace AliasRows {

QList<AliasRow> fromTexts(const QStringList& texts)
{
    QList<AliasRow> rows;
    for (const QString& text : texts) {
        rows.append({QUuid::createUuid(), text});
    }
    if (rows.isEmpty()) {
        rows.append({QUuid::createUuid(), QString()});
    }
    return rows;
}

QStringList texts(const QList<AliasRow>& rows)
{
    QStringList result;
    for (const AliasRow& row : rows) {
        result.append(row.text);
    }
    return result;
}

QList<AliasRow> insertedAfter(QList<AliasRow> rows, const QUuid& id)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id) {
            rows.insert(i + 1, {QUuid::createUuid(), QString()});
            break;
        }
    }
    return rows;
}

QList<AliasRow> without(QList<AliasRow> rows, const QUuid& id)
{
    rows.removeIf([&id](const AliasRow& row) { return row.id == id; });
    return rows.isEmpty() ? fromTexts({}) : rows;
}

} // namespace AliasRows

WebsiteSettingsModel::WebsiteSettingsModel(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_draft.id = QUuid::createUuid();
    m_aliasRows = AliasRows::fromTexts({});
    WebsiteStore* store = &m_inputs.store;
    connect(store, &WebsiteStore::websitesChanged, this, &WebsiteSettingsModel::listChanged);
    // A save or deletion whose write failed afterwards: the list is back as it is on disk, and the
    // editor keeps what the user typed, to be saved again.
    connect(store, &WebsiteStore::websitesWriteFailed, this, [this](const FileWriteError& error) {
        mirror();
        setMessage(description(error, m_inputs.settings.appLanguage()));
    });
    connect(store, &WebsiteStore::websitesWritten, this, [this] {
        for (const QString& filename : std::exchange(m_replacedIcons, {})) {
            deleteIfUnreferenced(filename);
        }
    });
    connect(store, &WebsiteStore::iconRulesChanged, this, [this] {
        mirror();
        emit listChanged();
    });
    connect(&m_inputs.settings, &AppSettings::websiteSortOrderChanged, this,
            &WebsiteSettingsModel::listChanged);
    if (WebsiteIconWork* work = m_inputs.iconWork) {
        work->setDraftTaker(this, [this](const QUuid& id, const QString& filename) {
            if (m_draft.id != id) {
                return false;
            }
            m_draft.iconFilename = filename;
            setMessage(text(SiteText::iconFetched));
            emit draftIconChanged();
            return true;
        });
        connect(work, &WebsiteIconWork::fetchingChanged, this, &WebsiteSettingsModel::iconWorkChanged);
        connect(work, &WebsiteIconWork::draftIconFailed, this, [this](const QUuid& id, const QString& text) {
            if (m_draft.id == id) {
                setMessage(text);
            }
        });
        connect(work, &WebsiteIconWork::missingIconStored, this,
                [this](const QUuid& id, const QString& filename) {
                    // An image the user already chose in the editor stays.
                    if (m_draft.id == id && !m_inputs.store.storedIconURL(m_draft.iconFilename)) {
                        m_draft.iconFilename = filename;
                        emit draftIconChanged();
                    }
                });
        connect(work, &WebsiteIconWork::missingIconsFinished, this,
                [this](int count, bool announced, bool sitesLeft) {
                    // A bulk import's run that fetched nothing leaves the import's result in view: it says
                    // what was stored, where "0 fetched" would say nothing the user asked about. A run whose
                    // sites are all gone (the built-in sites restored meanwhile) ends quietly: the line says
                    // what replaced them.
                    const bool keepsImportResult =
                        count == 0 && m_importResult && m_message == withStandInNotice(*m_importResult);
                    if (announced && sitesLeft && !keepsImportResult) {
                        setMessage(text(SiteText::missingIconsFetched, {QString::number(count)}));
                    }
                });
    }
}

WebsiteSettingsModel::~WebsiteSettingsModel() = default;

WebsiteSettingsModel::SortOrder WebsiteSettingsModel::sortOrder(const QString& raw)
{
    if (raw == QLatin1String("name")) {
        return SortOrder::name;
    }
    if (raw == QLatin1String("url")) {
        return SortOrder::url;
    }
    return SortOrder::manual;
}

QString WebsiteSettingsModel::toRaw(SortOrder order)
{
    switch (order) {
    case SortOrder::name:
        return QStringLiteral("name");
    case SortOrder::url:
        return QStringLiteral("url");
    case SortOrder::manual:
        break;
    }
    return QStringLiteral("manual");
}

WebsiteSettingsModel::SortOrder WebsiteSettingsModel::sortOrder() const
{
    return sortOrder(m_inputs.settings.websiteSortOrder());
}

void WebsiteSettingsModel::setSortOrder(SortOrder order)
{
    m_inputs.settings.setWebsiteSortOrder(toRaw(order));
}

std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> WebsiteSettingsModel::sortedSearch() const
{
    using Order = WebsiteSortedSearch::Order;
    const SortOrder order = sortOrder();
    return WebsiteSortedSearch::of(m_inputs.store)
        .search(order == SortOrder::name  ? Order::name
                : order == SortOrder::url ? Order::address
                                          : Order::stored);
}

QList<RegisteredWebsite> WebsiteSettingsModel::sortedWebsites() const
{
    if (sitesComing()) {
        return {};
    }
    if (sortOrder() == SortOrder::manual) {
        return m_inputs.store.websites();
    }
    const std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> sorted = sortedSearch();
    QList<RegisteredWebsite> websites;
    websites.reserve(sorted->size());
    for (qsizetype place = 0; place < sorted->size(); ++place) {
        websites.append(sorted->at(place));
    }
    return websites;
}

QList<RegisteredWebsite> WebsiteSettingsModel::filteredWebsites() const
{
    if (m_searchText.trimmed().isEmpty()) {
        return sortedWebsites();
    }
    if (sitesComing()) {
        return {};
    }
    // The sites in their order and their search texts are kept beside the store until the list
    // changes: a key typed scans one folded text.
    const std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> sorted = sortedSearch();
    QList<RegisteredWebsite> websites;
    for (const qsizetype place : sorted->matching(m_searchText)) {
        websites.append(sorted->at(place));
    }
    return websites;
}

void WebsiteSettingsModel::setSearchText(const QString& text)
{
    if (m_searchText != text) {
        withdrawFieldNotice();
        m_searchText = text;
        emit listChanged();
    }
}

std::optional<RegisteredWebsite> WebsiteSettingsModel::selectedWebsite() const
{
    if (!m_selectedID || sitesComing()) {
        return std::nullopt;
    }
    for (const RegisteredWebsite& website : m_inputs.store.websites()) {
        if (website.id == *m_selectedID) {
            return website;
        }
    }
    return std::nullopt;
}

QString WebsiteSettingsModel::text(SiteText key, const QStringList& arguments) const
{
    return siteText(key, m_inputs.settings.appLanguage(), arguments);
}

bool WebsiteSettingsModel::isErrorMessage(const QString& text, AppLanguage language)
{
    // The line reads as a confirmation only when it reports a save, which in Japanese is a line
    // beginning with "保存"; every other line, an icon fetched but not saved yet included, is drawn
    // as an error.
    const auto reportsASave = [](const QString& japanese) {
        return japanese.startsWith(QStringLiteral("保存"));
    };
    if (language == AppLanguage::japanese) {
        return !reportsASave(text);
    }
    // An English line takes the tone of its Japanese twin.
    for (SiteText key : {SiteText::websiteSaved, SiteText::defaultsRestored, SiteText::iconFetched,
                         SiteText::noMissingIcons}) {
        if (text == siteText(key, language)) {
            return !reportsASave(siteText(key, AppLanguage::japanese));
        }
    }
    // The counted lines, whatever the counts.
    for (SiteText counted :
         {SiteText::bulkImported, SiteText::bulkImportedSkipped, SiteText::missingIconsFetched}) {
        QStringList parts = siteText(counted, language).split(QRegularExpression(QStringLiteral("%[12]")));
        for (QString& part : parts) {
            part = QRegularExpression::escape(part);
        }
        const QString pattern = parts.join(QStringLiteral("([0-9]+)"));
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text);
        if (match.hasMatch()) {
            return !reportsASave(siteText(counted, AppLanguage::japanese, match.capturedTexts().mid(1)));
        }
    }
    return true;
}

std::optional<SettingsSaveBarStatus> WebsiteSettingsModel::status() const
{
    if (!m_message) {
        return std::nullopt;
    }
    if (m_messageIsFieldNotice) {
        return SettingsSaveBarStatus{*m_message, false, true};
    }
    return SettingsSaveBarStatus{*m_message, isErrorMessage(*m_message, m_inputs.settings.appLanguage())};
}

void WebsiteSettingsModel::setMessage(const std::optional<QString>& message)
{
    const bool wasFieldNotice = std::exchange(m_messageIsFieldNotice, false);
    const std::optional<QString> shown = message ? withStandInNotice(*message) : standInNotice();
    if (m_message != shown || wasFieldNotice) {
        m_message = shown;
        emit messageChanged();
    }
}

std::optional<QString> WebsiteSettingsModel::standInNotice() const
{
    if (!m_standIn || sitesComing() || m_inputs.store.revision() != m_standIn->revision) {
        return std::nullopt;
    }
    return text(SiteText::listUnreadable, {m_standIn->problem.text(m_inputs.settings.appLanguage())});
}

QString WebsiteSettingsModel::withStandInNotice(const QString& message) const
{
    // While the built-in sites stand in for an unreadable list, a line that reports something else
    // (a refused save, a pasted text cut) keeps the notice under it: the next save makes them the
    // user's list, and the notice is to be read before it.
    const std::optional<QString> notice = standInNotice();
    return notice ? message + QLatin1Char('\n') + *notice : message;
}

void WebsiteSettingsModel::showFieldNotice(const QString& message)
{
    m_message = withStandInNotice(message);
    m_messageIsFieldNotice = true;
    emit messageChanged();
}

void WebsiteSettingsModel::withdrawFieldNotice()
{
    if (m_messageIsFieldNotice) {
        setMessage(std::nullopt);
    }
}

void WebsiteSettingsModel::mirror()
{
    if (m_inputs.mirrorWebsites) {
        m_inputs.mirrorWebsites();
    }
}

bool WebsiteSettingsModel::sitesComing() const
{
    return !m_inputs.store.isLoaded();
}

void WebsiteSettingsModel::appear()
{
    mirror();
    if (sitesComing()) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(&m_inputs.store, &WebsiteStore::websitesLoaded, this, [this, once] {
            disconnect(*once);
            appear();
        });
        emit listChanged();
        return;
    }
    if (!m_selectedID && !m_inputs.store.websites().isEmpty()) {
        m_selectedID = m_inputs.store.websites().first().id;
    }
    loadSelection();
    emit listChanged();
    if (const FileProblem problem = m_inputs.store.unreadableFile(); problem.isSet()) {
        m_standIn = StandIn{problem, m_inputs.store.revision()};
        setMessage(std::nullopt);
    }
}

void WebsiteSettingsModel::select(const std::optional<QUuid>& id)
{
    if (m_selectedID == id) {
        return;
    }
    m_selectedID = id;
    loadSelection();
    emit selectionChanged();
}

void WebsiteSettingsModel::loadSelection()
{
    const auto website = selectedWebsite();
    if (!website) {
        return;
    }
    m_tagInput.clear();
    m_message = standInNotice();
    m_messageIsFieldNotice = false;
    setDraft(*website, website->aliases);
    emit messageChanged();
}

void WebsiteSettingsModel::setDraft(const RegisteredWebsite& draft, const QStringList& aliasTexts)
{
    m_draft = draft;
    m_aliasRows = AliasRows::fromTexts(aliasTexts);
    emit editorReloaded();
}

bool WebsiteSettingsModel::holdsUnsavedEdit() const
{
    // What a save would store, against the site the editor shows (for a new site, a blank one).
    RegisteredWebsite shown = m_draft;
    shown.aliases = AliasPolicy::normalized(AliasRows::texts(m_aliasRows));
    RegisteredWebsite saved = selectedWebsite().value_or(RegisteredWebsite{});
    saved.id = m_draft.id;
    return shown != saved || !m_tagInput.trimmed().isEmpty();
}

void WebsiteSettingsModel::makeNewWebsite()
{
    m_selectedID.reset();
    RegisteredWebsite fresh;
    fresh.id = QUuid::createUuid();
    m_tagInput.clear();
    setMessage(std::nullopt);
    setDraft(fresh, {});
    emit listChanged();
}

void WebsiteSettingsModel::setDraftName(const QString& name)
{
    withdrawFieldNotice();
    m_draft.name = name;
}

void WebsiteSettingsModel::setDraftAddress(const QString& address)
{
    withdrawFieldNotice();
    m_draft.urlString = address;
    emit iconWorkChanged(); // the fetch button follows the address
}

void WebsiteSettingsModel::setDraftTags(const QStringList& tags)
{
    withdrawFieldNotice();
    m_draft.tags = tags;
}

void WebsiteSettingsModel::setTagInput(const QString& text)
{
    withdrawFieldNotice();
    m_tagInput = text;
}

void WebsiteSettingsModel::setAliasText(const QUuid& row, const QString& text)
{
    withdrawFieldNotice();
    for (AliasRow& alias : m_aliasRows) {
        if (alias.id == row) {
            alias.text = text;
        }
    }
}

void WebsiteSettingsModel::addAliasRow(const QUuid& after)
{
    withdrawFieldNotice();
    m_aliasRows = AliasRows::insertedAfter(m_aliasRows, after);
}

void WebsiteSettingsModel::appendAliasRow()
{
    withdrawFieldNotice();
    m_aliasRows.append({QUuid::createUuid(), QString()});
}

void WebsiteSettingsModel::removeAliasRow(const QUuid& row)
{
    withdrawFieldNotice();
    m_aliasRows = AliasRows::without(m_aliasRows, row);
}

QStringList WebsiteSettingsModel::tagSuggestions() const
{
    // The sites' tags as the store counts them: tens of thousands of sites are not gone through
    // each time the editor is filled. Sites still read at start are not waited for: the editor is
    // filled again once they are in.
    if (sitesComing()) {
        return {};
    }
    QList<QStringList> applicationTags;
    if (m_inputs.applications) {
        for (const RegisteredApplicationAlias& registration : m_inputs.applications->registrations()) {
            applicationTags.append(registration.tags);
        }
    }
    return m_inputs.store.tagCatalog({}, applicationTags);
}

std::optional<QString> WebsiteSettingsModel::setGlobalShortcut(const QString& recorded)
{
    withdrawFieldNotice();
    if (recorded.isEmpty()) {
        m_draft.globalShortcut.reset();
        return std::nullopt;
    }
    const auto shortcut = GlobalShortcutPolicy::parseUsable(recorded);
    if (!shortcut) {
        return text(SiteText::siteUsableModifiers);
    }
    const QString canonical = shortcut->canonicalValue();
    std::optional<QString> owner;
    const AppSettings::HotKeyChoice hotKey = m_inputs.settings.hotKey();
    if (canonical == hotKeyCanonical(hotKey)) {
        owner = text(SiteText::launcherOwner, {HotKeyChoices::displayName(hotKey)});
    } else {
        const auto holders = GlobalShortcutPolicy::assignments(
            m_inputs.workflows ? m_inputs.workflows->workflows() : QList<WorkflowDefinition>(),
            m_inputs.store.websites(),
            m_inputs.applications ? m_inputs.applications->registrations()
                                  : QList<RegisteredApplicationAlias>(),
            false);
        const GlobalShortcutAssignment::Target self = GlobalShortcutAssignment::Website{m_draft.id};
        for (const GlobalShortcutAssignment& holder : holders) {
            if (holder.shortcut.canonicalValue() == canonical && !(holder.target == self)) {
                owner = holder.ownerName;
                break;
            }
        }
    }
    if (owner) {
        return text(SiteText::siteShortcutInUse, {WorkflowShortcutRecorder::displayText(canonical), *owner});
    }
    m_draft.globalShortcut = canonical;
    return std::nullopt;
}

void WebsiteSettingsModel::save()
{
    m_draft.aliases = AliasRows::texts(m_aliasRows);
    m_draft.tags = LauncherTagPolicy::normalized(m_draft.tags + TagEditing::committed({}, m_tagInput));
    m_tagInput.clear();
    const std::optional<QString> previousIcon = [&]() -> std::optional<QString> {
        for (const RegisteredWebsite& website : m_inputs.store.websites()) {
            if (website.id == m_draft.id) {
                return website.iconFilename;
            }
        }
        return std::nullopt;
    }();
    // The saved site is selected as the store announces the new list, so that the list is made
    // once, with it selected: tens of thousands of rows are not made twice for one save.
    const QUuid id = m_draft.id;
    const std::optional<QUuid> previousSelection = std::exchange(m_selectedID, id);
    if (const auto refusal = m_inputs.store.upsertInBackground(m_draft)) {
        m_selectedID = previousSelection;
        setMessage(description(*refusal, m_inputs.settings.appLanguage()));
        emit editorReloaded();
        return;
    }
    if (previousIcon && previousIcon != m_draft.iconFilename) {
        m_replacedIcons.append(*previousIcon);
    }
    mirror();
    // The reload that the new selection makes comes first, so the confirmation stays on view.
    loadSelection();
    setMessage(text(SiteText::websiteSaved));
    if (m_inputs.settings.websiteIconAutoFetch()) {
        fetchMissingIcons({id}, false);
    }
}

void WebsiteSettingsModel::deleteIfUnreferenced(const std::optional<QString>& filename)
{
    if (!filename || !WebsiteStore::isPlainFileName(*filename)) {
        return;
    }
    for (const RegisteredWebsite& website : m_inputs.store.websites()) {
        if (website.iconFilename == filename) {
            return;
        }
    }
    for (const WebsiteIconRule& rule : m_inputs.store.iconRules()) {
        if (rule.iconFilename == *filename) {
            return;
        }
    }
    const QString path = QDir(m_inputs.store.iconsDirectory()).filePath(*filename);
    if (DataWriteGate::shared().admit(path)) {
        QFile::remove(path);
    }
}

void WebsiteSettingsModel::deleteWebsite(const QUuid& id)
{
    // The first site left is selected as the store announces the list without the deleted one,
    // which is then made once.
    const QList<RegisteredWebsite>& websites = m_inputs.store.websites();
    const auto first = std::find_if(websites.cbegin(), websites.cend(),
                                    [&id](const RegisteredWebsite& website) { return website.id != id; });
    m_selectedID = first != websites.cend() ? std::optional<QUuid>(first->id) : std::nullopt;
    m_inputs.store.removeInBackground(id);
    mirror();
    loadSelection();
}

void WebsiteSettingsModel::restoreDefaults()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    // A list that could not be read is no list to keep as replaced: the store moves it aside
    // under its unreadable name before it writes, and a copy would keep the same sites twice.
    const QString copy = m_inputs.store.restoreKeepsList()
                             ? WebsiteStore::replacedCopyPath(m_inputs.store.filePath())
                             : QString();
    // A bulk import under way, started here or on an earlier page, ends with the restore.
    QList<QPointer<WebsiteBulkImport>> imports;
    for (WebsiteBulkImport* import :
         m_inputs.store.findChildren<WebsiteBulkImport*>(Qt::FindDirectChildrenOnly)) {
        if (!import->isFinished()) {
            imports.append(import);
        }
    }
    if (const auto failure = m_inputs.store.restoreDefaults(copy)) {
        if (failure->keeping) {
            setMessage(text(SiteText::backupFailed, {failure->error.problem.text(language)}));
        } else if (!failure->copyLeft.isEmpty()) {
            setMessage(text(SiteText::restoreCopyLeft, {description(failure->error, language),
                                                        QDir::toNativeSeparators(failure->copyLeft)}));
        } else {
            setMessage(description(failure->error, language));
        }
        return;
    }
    mirror();
    const QList<RegisteredWebsite>& websites = m_inputs.store.websites();
    m_selectedID = websites.isEmpty() ? std::nullopt : std::optional<QUuid>(websites.first().id);
    loadSelection();
    emit listChanged();
    // The import's end is the news: the restore is said in it.
    for (const QPointer<WebsiteBulkImport>& import : std::as_const(imports)) {
        if (import && import->outcome().failure) {
            setMessage(text(SiteText::bulkStopped, {QString::number(import->outcome().stored),
                                                    description(*import->outcome().failure, language)}));
            return;
        }
    }
    setMessage(text(SiteText::defaultsRestored));
}

WebsiteBulkImport* WebsiteSettingsModel::importWebsites(const QList<RegisteredWebsite>& imported)
{
    auto* import = new WebsiteBulkImport(m_inputs.store, imported);
    QList<QUuid> ids;
    ids.reserve(imported.size());
    for (const RegisteredWebsite& website : imported) {
        ids.append(website.id);
    }
    connect(import, &WebsiteBulkImport::finished, this,
            [this, import, ids = std::move(ids)] { importFinished(*import, ids); });
    return import;
}

void WebsiteSettingsModel::importFinished(const WebsiteBulkImport& import, const QList<QUuid>& ids)
{
    mirror();
    const WebsiteBulkImport::Outcome& outcome = import.outcome();
    if (outcome.failure) {
        setMessage(description(*outcome.failure, m_inputs.settings.appLanguage()));
        return;
    }
    // A site being typed or changed in the editor stays there, to be saved.
    if (outcome.lastStored && !holdsUnsavedEdit()) {
        select(outcome.lastStored);
    }
    // Sites the sheet counted as new can be registered by the time the import reaches them (by an
    // import before it); the line says so rather than leave the count unexplained.
    const QString stored = QString::number(outcome.stored);
    m_importResult = outcome.skipped == 0
                         ? text(SiteText::bulkImported, {stored})
                         : text(SiteText::bulkImportedSkipped, {stored, QString::number(outcome.skipped)});
    setMessage(m_importResult);
    if (m_inputs.iconWork && m_inputs.settings.websiteIconAutoFetch()) {
        m_inputs.iconWork->fetchMissingIconsInBackground(ids, true);
    }
}

std::optional<PendingWebsiteIconCrop> WebsiteSettingsModel::prepareWebsiteIcon(const QUrl& file)
{
    // Only a picture on this computer: a dropped web address is never fetched from here.
    if (!file.isLocalFile()) {
        setMessage(text(SiteText::notAFile));
        return std::nullopt;
    }
    const auto image = WebsiteIconCropProcessor::validatedImage(file.toLocalFile());
    if (const auto* error = std::get_if<WebsiteStoreError>(&image)) {
        setMessage(description(*error, m_inputs.settings.appLanguage()));
        return std::nullopt;
    }
    if (const auto* error = std::get_if<IconFileReadError>(&image)) {
        setMessage(error->problem.text(m_inputs.settings.appLanguage()));
        return std::nullopt;
    }
    setMessage(std::nullopt);
    return PendingWebsiteIconCrop{QUuid::createUuid(), std::get<QImage>(image), m_draft,
                                  AliasRows::texts(m_aliasRows)};
}

std::optional<QString> WebsiteSettingsModel::applyCrop(const PendingWebsiteIconCrop& pending,
                                                       const QByteArray& png)
{
    const auto saved = m_inputs.store.saveIcon(png, QStringLiteral("website-") +
                                                        Identifiers::lowerUuid(pending.targetDraft.id));
    if (const auto* failure = std::get_if<WebsiteStoreFailure>(&saved)) {
        return description(*failure, m_inputs.settings.appLanguage());
    }
    RegisteredWebsite draft = pending.targetDraft;
    draft.iconFilename = std::get<QString>(saved);
    const bool replacesCurrentSelection = m_draft.id != draft.id;
    const bool registered =
        std::any_of(m_inputs.store.websites().cbegin(), m_inputs.store.websites().cend(),
                    [&draft](const RegisteredWebsite& website) { return website.id == draft.id; });
    if (replacesCurrentSelection || m_selectedID != draft.id) {
        // The editor goes to the target without reloading it from the store.
        m_selectedID = registered ? std::optional<QUuid>(draft.id) : std::nullopt;
        emit listChanged();
    }
    setMessage(std::nullopt);
    setDraft(draft, pending.aliasTexts);
    return std::nullopt;
}

void WebsiteSettingsModel::clearOwnIcon()
{
    m_draft.iconFilename.reset();
    emit draftIconChanged();
}

bool WebsiteSettingsModel::isFetchingDraftIcon() const
{
    return m_inputs.iconWork && m_inputs.iconWork->isFetching(m_draft.id);
}

bool WebsiteSettingsModel::isFetchingMissingIcons() const
{
    return m_inputs.iconWork && m_inputs.iconWork->isFetchingMissingIcons();
}

void WebsiteSettingsModel::fetchDraftIcon()
{
    if (!m_inputs.iconWork || !m_draft.normalizedURL() || m_inputs.iconWork->isFetching(m_draft.id)) {
        return;
    }
    setMessage(std::nullopt);
    // As the user wrote it: the icon machinery reads its host as written.
    m_inputs.iconWork->fetchDraftIcon(m_draft.id, m_draft.urlString.trimmed(),
                                      m_inputs.settings.appLanguage());
}

void WebsiteSettingsModel::fetchMissingIcons(const QList<QUuid>& ids, bool announces)
{
    if (!m_inputs.iconWork) {
        return;
    }
    if (!m_inputs.iconWork->fetchMissingIcons(ids, announces) && announces) {
        setMessage(text(SiteText::noMissingIcons));
    }
}

void WebsiteSettingsModel::fetchAllMissingIcons()
{
    QList<QUuid> ids;
    for (const RegisteredWebsite& website : m_inputs.store.websites()) {
        ids.append(website.id);
    }
    fetchMissingIcons(ids, true);
}
