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

bool isWordSeparator(char16_t c)
{
    return QChar(c).isSpace() || c == u'-' || c == u'_';
}

bool unitsEqual(const char16_t* a, const char16_t* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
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
    m_words.clear();
    m_words.reserve(std::size_t(m_applications.size()));
    m_wordStarts.clear();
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
        Words words{std::uint32_t(m_wordStarts.size()), 0, false};
        if (textKey.boundaries().isEmpty() && keyText.size() <= 0xffff && textKey.words().size() <= 0xffff) {
            words.plain = true;
            words.count = std::uint16_t(textKey.words().size());
            for (const auto& [start, end] : textKey.words()) {
                m_wordStarts.push_back(std::uint16_t(start));
            }
        }
        m_words.push_back(words);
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

// SearchScorer::textScore for a query and a name that both have one code unit per character, read
// from the laid-out texts: character offsets are code-unit offsets and every offset is a boundary.
std::optional<double> ApplicationCandidateSource::plainTextScore(QStringView query, bool queryHasSeparator,
                                                                 std::size_t application) const
{
    const Filter& filter = m_filters[application];
    const char16_t* c = m_keyTexts.data() + filter.textOffset;
    const qsizetype cn = filter.textLength;
    const char16_t* q = query.utf16();
    const qsizetype qn = query.size();
    const bool prefix = cn >= qn && unitsEqual(c, q, qn);
    if (prefix) {
        return cn == qn ? 1000.0 : 760.0 - 0.2 * double(cn - qn);
    }
    // A word that starts with the query holds all of it, so a query with a separator starts none.
    if (!queryHasSeparator) {
        const Words& words = m_words[application];
        const std::uint16_t* start = m_wordStarts.data() + words.first;
        for (std::uint16_t w = 0; w < words.count; ++w) {
            if (start[w] + qn <= cn && unitsEqual(c + start[w], q, qn)) {
                return 620.0;
            }
        }
    }
    for (qsizetype at = 0; at + qn <= cn; ++at) {
        if (c[at] == q[0] && unitsEqual(c + at, q, qn)) {
            return 470.0 - double(at);
        }
    }
    qsizetype cursor = 0;
    qsizetype previous = -1;
    qsizetype gap = 0;
    for (qsizetype i = 0; i < cn && cursor < qn; ++i) {
        if (c[i] == q[cursor]) {
            if (previous >= 0) {
                gap += i - previous - 1;
            }
            previous = i;
            ++cursor;
        }
    }
    if (cursor != qn) {
        return std::nullopt;
    }
    return std::max(300.0 - 8.0 * double(gap), 80.0);
}

void ApplicationCandidateSource::prepareUsage()
{
    SearchSourceKeys::linkUsage(m_prepared, m_usageStore.records());
    m_usageOf.resize(m_prepared.size());
    for (std::size_t i = 0; i < m_prepared.size(); ++i) {
        m_usageOf[i] = m_prepared[i].usage;
    }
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
        const SearchKey* key;
        bool plain; // one code unit per character, and not empty
        bool hasSeparator;
    };
    std::vector<Variant> variants;
    for (const SearchKey& variant : query.variantKeys) {
        const QStringView text(variant.text());
        variants.push_back(
            {variant.unitMask(), text, &variant, !text.isEmpty() && variant.boundaries().isEmpty(),
             std::any_of(text.begin(), text.end(), [](QChar c) { return isWordSeparator(c.unicode()); })});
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
        bool text = false;
        for (const Variant& variant : variants) {
            if ((variant.mask & ~filter.textMask) == 0 &&
                occursInOrder(QStringView(keyTexts + filter.textOffset, filter.textLength), variant.text)) {
                text = true;
                break;
            }
        }
        const bool reading =
            romaji.matches(filter.romajiOpenings) || skeleton.matches(filter.skeletonOpenings);
        if (!text && !reading && !filter.hasExtras) {
            continue;
        }
        if (suppressed && suppressed->contains(m_prepared[i].candidateID)) {
            continue;
        }
        std::optional<double> score;
        if (text) {
            const bool plainName = m_words[i].plain;
            for (const Variant& variant : variants) {
                if ((variant.mask & ~filter.textMask) != 0) {
                    continue; // a code unit of the query is missing from the name
                }
                offer(score, plainName && variant.plain
                                 ? plainTextScore(variant.text, variant.hasSeparator, i)
                                 : SearchScorer::textScore(*variant.key, m_textKeys[i]));
            }
        }
        if (filter.hasExtras) {
            const PreparedApplication& prepared = m_prepared[i];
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
            const UsageRecord* usage = m_usageOf[i];
            const double bonus =
                learning && usage ? UsageScoring::scoreForKey(usage, query.usageKey, query.now) : 0.0;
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
