#include "Services/ApplicationCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/Graphemes.h"
#include "Core/PlainText.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/SearchSourceKeys.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"

#include <QHash>

#include <algorithm>

using SearchSourceKeys::keysOf;
using SearchSourceKeys::offer;
using SearchSourceKeys::tagKeysOf;

namespace {

// One of 64 bits for the first `n` code units of a reading key; a key starts with another of
// at least `n` units only if both have the same bit. Query readings have at least two
// characters, and a shorter name reading cannot start with one.
std::uint64_t openingBit(QStringView text, qsizetype n)
{
    if (text.size() < n) {
        return 0;
    }
    std::uint32_t hash = 0;
    for (qsizetype i = 0; i < n; ++i) {
        hash = hash * 31u + text[i].unicode();
    }
    return std::uint64_t(1) << (hash % 64u);
}

// The openings of two and of three units of every text.
std::pair<std::uint64_t, std::uint64_t> openingsOf(const QStringList& texts)
{
    std::pair<std::uint64_t, std::uint64_t> bits{0, 0};
    for (const QString& text : texts) {
        bits.first |= openingBit(text, 2);
        bits.second |= openingBit(text, 3);
    }
    return bits;
}

// The opening a query reading asks for, with the filter bits it is compared with: three units
// where it has them (fewer names share them), else two.
struct Opening {
    std::uint64_t bit = 0;
    bool long3 = false;
    bool matches(std::pair<std::uint64_t, std::uint64_t> openings) const
    {
        return (bit & (long3 ? openings.second : openings.first)) != 0;
    }
};

Opening openingOf(const std::optional<QString>& reading)
{
    if (!reading) {
        return {};
    }
    return reading->size() >= 3 ? Opening{openingBit(*reading, 3), true}
                                : Opening{openingBit(*reading, 2), false};
}

// Whether the code units of `part` occur in `text` in their order, not necessarily side by side.
bool occursInOrder(QStringView text, QStringView part)
{
    const char16_t* t = text.utf16();
    const char16_t* const end = t + text.size();
    for (const QChar c : part) {
        while (t != end && *t != c.unicode()) {
            ++t;
        }
        if (t == end) {
            return false;
        }
        ++t;
    }
    return true;
}

} // namespace

ApplicationCandidateSource::ApplicationCandidateSource(AppSettings& settings, UsageStore& usageStore,
                                                       ApplicationAliasStore* applicationAliasStore,
                                                       WebsiteStore* websiteStore,
                                                       QList<IndexedApplication> applications,
                                                       QObject* parent)
    : QObject(parent), m_settings(settings), m_usageStore(usageStore),
      m_applicationAliasStore(applicationAliasStore), m_websiteStore(websiteStore),
      m_applications(std::move(applications))
{
    // Keys of names, aliases and tags are made again only when what they are made of changes.
    if (websiteStore) {
        connect(websiteStore, &WebsiteStore::websitesChanged, this, [this] { invalidate(); });
        connect(websiteStore, &QObject::destroyed, this, [this] { invalidate(); });
    }
    if (applicationAliasStore) {
        connect(applicationAliasStore, &ApplicationAliasStore::registrationsChanged, this,
                [this] { invalidate(); });
    }
    // Usage records are found once per change of the records, not once per candidate and key.
    connect(&usageStore, &UsageStore::recordsChanged, this, [this] { m_usagePrepared = false; });
}

void ApplicationCandidateSource::setApplications(QList<IndexedApplication> applications)
{
    m_applications = std::move(applications);
    invalidate();
}

std::optional<RegisteredApplicationAlias>
ApplicationCandidateSource::registration(const IndexedApplication& application) const
{
    return m_applicationAliasStore ? m_applicationAliasStore->registration(application) : std::nullopt;
}

void ApplicationCandidateSource::prepare()
{
    if (m_isPrepared) {
        if (!m_usagePrepared) {
            prepareUsage();
        }
        return;
    }
    QHash<QString, QStringList> aliasesByFoldedName;
    if (m_websiteStore) {
        for (const RegisteredWebsite& site : m_websiteStore->websites()) {
            aliasesByFoldedName[TextFold::fold(site.name)].append(site.aliases);
        }
    }
    m_prepared.clear();
    m_prepared.reserve(std::size_t(m_applications.size()));
    m_filters.clear();
    m_filters.reserve(std::size_t(m_applications.size()));
    m_keyTexts.clear();
    m_textKeys.clear();
    m_textKeys.reserve(std::size_t(m_applications.size()));
    m_readingsOf.clear();
    m_readingsOf.reserve(std::size_t(m_applications.size()));
    m_readings.clear();
    m_readingTexts.clear();
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        const IndexedApplication& application = m_applications[i];
        const auto registered = registration(application);
        const QStringList aliases = registered ? registered->aliases : QStringList();
        PreparedApplication prepared;
        prepared.index = i;
        prepared.candidateID = CandidateIdentifier::application(application.bundleIdentifier);
        prepared.searchableText = (QStringList{application.name} + aliases).join(QLatin1Char(' '));
        const SearchKey& textKey = m_textKeys.emplace_back(prepared.searchableText);
        prepared.aliasKeys = keysOf(aliases);
        prepared.websiteAliasKeys = keysOf(aliasesByFoldedName.value(TextFold::fold(application.name)));
        if (registered) {
            prepared.tags = registered->tags;
            prepared.tagKeys = tagKeysOf(registered->tags);
        }
        const QString& keyText = textKey.text();
        m_filters.push_back({textKey.unitMask(), openingsOf(application.searchKeys.romajiReadings),
                             openingsOf(application.searchKeys.latinSkeletons),
                             std::uint32_t(m_keyTexts.size()), std::uint32_t(keyText.size()),
                             !prepared.aliasKeys.isEmpty() || !prepared.websiteAliasKeys.isEmpty() ||
                                 !prepared.tagKeys.isEmpty()});
        m_keyTexts.insert(m_keyTexts.end(), keyText.utf16(), keyText.utf16() + keyText.size());
        addReadings(application.searchKeys);
        m_prepared.push_back(std::move(prepared));
    }
    m_isPrepared = true;
    ++m_revision;
    prepareUsage();
}

void ApplicationCandidateSource::addReadings(const SearchNameKeys& keys)
{
    const auto add = [this](const QString& text) {
        m_readings.push_back({std::uint32_t(m_readingTexts.size()), std::uint32_t(text.size()),
                              std::uint32_t(Graphemes::count(text))});
        m_readingTexts.insert(m_readingTexts.end(), text.utf16(), text.utf16() + text.size());
    };
    Readings readings{std::uint32_t(m_readings.size()), std::uint32_t(keys.romajiReadings.size()),
                      std::uint32_t(keys.latinSkeletons.size())};
    for (const QString& reading : keys.romajiReadings) {
        add(reading);
    }
    for (const QString& skeleton : keys.latinSkeletons) {
        add(skeleton);
    }
    m_readingsOf.push_back(readings);
}

// The reading score of SearchQueryReading::score, on the laid-out readings.
std::optional<double> ApplicationCandidateSource::readingScore(const SearchQueryReading& query,
                                                               std::size_t application) const
{
    std::optional<double> best;
    const auto offer = [&best](double score) { best = best ? std::max(*best, score) : score; };
    const Readings& readings = m_readingsOf[application];
    const Reading* reading = m_readings.data() + readings.first;
    const char16_t* texts = m_readingTexts.data();
    if (query.romaji) {
        const QStringView key(*query.romaji);
        for (std::uint32_t i = 0; i < readings.romaji; ++i) {
            const Reading& r = reading[i];
            if (!PlainText::startsWith(QStringView(texts + r.offset, r.size), key)) {
                continue;
            }
            offer(r.size == std::uint32_t(key.size())
                      ? 900
                      : 700 - 0.2 * double(qsizetype(r.characters) - query.romajiLength));
        }
    }
    if (query.skeleton) {
        // Skeletons hold only the letters a to z, so their sizes are their lengths in characters.
        const QStringView key(*query.skeleton);
        const qsizetype length = key.size();
        for (std::uint32_t i = readings.romaji; i < readings.romaji + readings.skeletons; ++i) {
            const Reading& r = reading[i];
            const qsizetype nameLength = r.size;
            if (nameLength > 2 * length ||
                !PlainText::startsWith(QStringView(texts + r.offset, r.size), key)) {
                continue;
            }
            offer(nameLength == length ? 560.0 : 440.0 - double(nameLength - length));
        }
    }
    return best;
}

void ApplicationCandidateSource::prepareUsage()
{
    SearchSourceKeys::linkUsage(m_prepared, m_usageStore.records());
    m_usagePrepared = true;
}

void ApplicationCandidateSource::hits(const SearchQuery& query, std::vector<Hit>& out)
{
    prepare();
    const QSet<QString>* suppressed = query.isEmpty() ? &m_usageStore.suppressedRecommendationIDs() : nullptr;
    const bool learning = m_settings.learningEnabled();
    const bool tagged = !query.tagKey.isEmpty();
    // What a name must have for each scorer to be worth asking; most names have none of it.
    struct Variant {
        std::uint64_t mask; // 0 for the empty text, which matches all
        QStringView text;
    };
    std::vector<Variant> variants;
    for (const SearchKey& variant : query.variantKeys) {
        variants.push_back({variant.unitMask(), variant.text()});
    }
    const char16_t* keyTexts = m_keyTexts.data();
    Opening romaji;
    Opening skeleton;
    if (query.reading) {
        romaji = openingOf(query.reading->romaji);
        skeleton = openingOf(query.reading->skeleton);
    }
    for (std::size_t i = 0; i < m_prepared.size(); ++i) {
        const Filter& filter = m_filters[i];
        // Every rule of the text score needs the query's code units in the text in order (the
        // empty text matches all); a reading needs a name reading that opens with the same two
        // characters.
        const bool text = std::any_of(variants.cbegin(), variants.cend(), [&](const Variant& variant) {
            return (variant.mask & ~filter.textMask) == 0 &&
                   occursInOrder(QStringView(keyTexts + filter.textOffset, filter.textLength), variant.text);
        });
        const bool reading =
            romaji.matches(filter.romajiOpenings) || skeleton.matches(filter.skeletonOpenings);
        if (!text && !reading && !filter.hasExtras) {
            continue;
        }
        const PreparedApplication& prepared = m_prepared[i];
        if (suppressed && suppressed->contains(prepared.candidateID)) {
            continue;
        }
        std::optional<double> score;
        if (text) {
            for (const SearchKey& variant : query.variantKeys) {
                offer(score, SearchScorer::textScore(variant, m_textKeys[i]));
            }
        }
        if (filter.hasExtras) {
            if (!prepared.aliasKeys.isEmpty()) {
                offer(score, SearchScorer::containedAliasScore(query.key, prepared.aliasKeys));
            }
            if (!prepared.websiteAliasKeys.isEmpty()) {
                offer(score, SearchScorer::containedAliasScore(query.key, prepared.websiteAliasKeys));
            }
            if (tagged && !prepared.tagKeys.isEmpty()) {
                offer(score, LauncherTagPolicy::scoreForKeys(query.tagKey, prepared.tagKeys));
            }
        }
        if (reading) {
            offer(score, readingScore(*query.reading, i));
        }
        if (score) {
            const double bonus = learning && prepared.usage
                                     ? UsageScoring::scoreForKey(prepared.usage, query.usageKey, query.now)
                                     : 0.0;
            out.push_back({*score + bonus, i});
        }
    }
}

SearchCandidate ApplicationCandidateSource::candidate(const Hit& hit) const
{
    const PreparedApplication& prepared = m_prepared[hit.row];
    const IndexedApplication& application = m_applications[prepared.index];
    SearchCandidate candidate;
    candidate.id = prepared.candidateID;
    candidate.title = application.name;
    // The entry's own description; its file's path means nothing to a person.
    candidate.subtitle = application.comment;
    candidate.kind = CandidateKind::application;
    candidate.action = CandidateActions::OpenApplication{application.url};
    candidate.searchableText = prepared.searchableText;
    candidate.iconURL = application.url;
    candidate.score = hit.score;
    candidate.tags = prepared.tags;
    return candidate;
}

SearchCandidate ApplicationCandidateSource::row(const IndexedApplication& application)
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::application(application.bundleIdentifier);
    candidate.title = application.name;
    candidate.subtitle = application.comment;
    candidate.kind = CandidateKind::application;
    candidate.action = CandidateActions::OpenApplication{application.url};
    candidate.searchableText = application.name;
    candidate.iconURL = application.url;
    return candidate;
}

QList<SearchCandidate> ApplicationCandidateSource::taggedCandidates(const QString& tagKey)
{
    QList<SearchCandidate> candidates;
    for (const IndexedApplication& application : m_applications) {
        const auto registered = registration(application);
        if (!registered || !SearchSourceKeys::hasTagKey(registered->tags, tagKey)) {
            continue;
        }
        SearchCandidate candidate = row(application);
        candidate.tags = registered->tags;
        candidates.append(std::move(candidate));
    }
    return candidates;
}

QList<QStringList> ApplicationCandidateSource::tagLists()
{
    QList<QStringList> lists;
    for (const IndexedApplication& application : m_applications) {
        const auto registered = registration(application);
        lists.append(registered ? registered->tags : QStringList());
    }
    return lists;
}

std::optional<SearchCandidate> ApplicationCandidateSource::rowWithIdentifier(const QString& identifier,
                                                                             const QString& query)
{
    Q_UNUSED(query);
    const auto [kind, bundleIdentifier] = CandidateIdentifier::parse(identifier);
    if (kind != CandidateIdentifier::Kind::application) {
        return std::nullopt;
    }
    for (const IndexedApplication& application : m_applications) {
        if (application.bundleIdentifier == bundleIdentifier) {
            SearchCandidate candidate = row(application);
            candidate.id = identifier;
            return candidate;
        }
    }
    return std::nullopt;
}
