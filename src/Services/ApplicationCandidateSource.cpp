#include "Services/ApplicationCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/Graphemes.h"
#include "Core/PlainText.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Platform/BackgroundPriority.h"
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

// Two of 64 bits for the first `n` code units of a reading key; a key starts with another of at
// least `n` units only if it has both of the other's bits. Two bits per opening (from two
// hashes) let far fewer names through by chance than one. Query readings have at least two
// characters, and a shorter name reading cannot start with one.
std::uint64_t openingBits(QStringView text, qsizetype n)
{
    if (text.size() < n) {
        return 0;
    }
    std::uint32_t hash = 0;
    for (qsizetype i = 0; i < n; ++i) {
        hash = hash * 31u + text[i].unicode();
    }
    const std::uint32_t mixed = hash * 0x9e3779b1u;
    return (std::uint64_t(1) << (hash % 64u)) | (std::uint64_t(1) << (mixed >> 26));
}

// The openings of two and of three units of every text.
std::pair<std::uint64_t, std::uint64_t> openingsOf(const QStringList& texts)
{
    std::pair<std::uint64_t, std::uint64_t> bits{0, 0};
    for (const QString& text : texts) {
        bits.first |= openingBits(text, 2);
        bits.second |= openingBits(text, 3);
    }
    return bits;
}

// The opening a query reading asks for, with the openings it is compared with: three units
// where it has them (fewer names share them), else two. No reading: nothing to compare.
struct Opening {
    std::uint64_t bits = 0;
    const std::uint64_t* openings = nullptr; // one per application
};

Opening openingOf(const std::optional<QString>& reading, const std::vector<std::uint64_t>& two,
                  const std::vector<std::uint64_t>& three)
{
    if (!reading) {
        return {};
    }
    return reading->size() >= 3 ? Opening{openingBits(*reading, 3), three.data()}
                                : Opening{openingBits(*reading, 2), two.data()};
}

// One of 64 bits for a code unit of a keyed text: its own bit for each lower-case letter and
// digit (keys are folded to lower case), shared bits for the rest. A text whose bits are not all
// among a name's cannot occur in it, even unit by unit.
std::uint64_t applicationUnitBit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z') {
        return std::uint64_t(1) << (unit - u'a');
    }
    if (unit >= u'0' && unit <= u'9') {
        return std::uint64_t(1) << (26 + unit - u'0');
    }
    if (unit < 0x80) {
        return std::uint64_t(1) << (36 + unit % 6);
    }
    return std::uint64_t(1) << (42 + unit % 22);
}

bool hasOwnUnitBit(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

std::uint64_t applicationUnitBits(QStringView text)
{
    std::uint64_t bits = 0;
    for (const QChar c : text) {
        bits |= applicationUnitBit(c.unicode());
    }
    return bits;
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

// A candidate of a keystroke's first walk: its row, with what it may match in the top bits.
constexpr std::uint32_t kMayMatchText = 1u << 31;
constexpr std::uint32_t kMayMatchReading = 1u << 30;
constexpr std::uint32_t kHasExtras = 1u << 29;
constexpr std::uint32_t kRowMask = kHasExtras - 1;

// A keystroke's first walk over every name: its filters alone, front to back and without
// branches, each name that may match written out with its flags. Made for the test of the typed
// text's variants (`mayMatchText`, given a name's unit bits), with or without readings to look for.
struct ApplicationFilterWalk {
    const std::uint64_t* unitBits;
    std::size_t count;
    const std::uint32_t* extras; // the names with aliases or tags, ascending
    const std::uint32_t* extrasEnd;
    Opening romaji;
    Opening skeleton;
    std::uint32_t* out; // room for `count`

    // Only these names (ascending) instead of all of them: null for every name.
    const std::uint32_t* rows = nullptr;

    template <bool kReadings, typename MayMatchText> std::size_t run(MayMatchText mayMatchText) const
    {
        // An absent reading asks for bits no name has.
        constexpr std::uint64_t kNever = ~std::uint64_t(0);
        static const std::uint64_t noOpenings = 0;
        const std::uint64_t* romajiOpenings = romaji.openings ? romaji.openings : &noOpenings;
        const std::uint64_t romajiBits = romaji.openings ? romaji.bits : kNever;
        const std::size_t romajiStep = romaji.openings ? 1 : 0;
        const std::uint64_t* skeletonOpenings = skeleton.openings ? skeleton.openings : &noOpenings;
        const std::uint64_t skeletonBits = skeleton.openings ? skeleton.bits : kNever;
        const std::size_t skeletonStep = skeleton.openings ? 1 : 0;
        const std::uint32_t* nextExtras = extras;
        std::size_t n = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = rows ? rows[k] : k;
            if (rows) {
                while (nextExtras != extrasEnd && *nextExtras < i) {
                    ++nextExtras;
                }
            }
            const std::uint64_t bits = unitBits[i];
            const bool text = mayMatchText(bits);
            bool reading = false;
            if constexpr (kReadings) {
                reading = (romajiOpenings[i * romajiStep] & romajiBits) == romajiBits ||
                          (skeletonOpenings[i * skeletonStep] & skeletonBits) == skeletonBits;
            }
            const bool extra = nextExtras != extrasEnd && *nextExtras == i;
            nextExtras += extra ? 1 : 0;
            const std::uint32_t flags =
                (text ? kMayMatchText : 0u) | (reading ? kMayMatchReading : 0u) | (extra ? kHasExtras : 0u);
            out[n] = std::uint32_t(i) | flags;
            n += flags != 0 ? 1 : 0;
        }
        return n;
    }
};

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

// Each of the query's texts holds one of the last query's texts in order, and each reading it looks
// for starts with the last query's reading of its kind.
bool ApplicationCandidateSource::NarrowedQuery::holdsEveryMatchOf(const SearchQuery& query) const
{
    if (!valid) {
        return false;
    }
    for (const SearchKey& variant : query.variantKeys) {
        if (std::none_of(texts.begin(), texts.end(),
                         [&variant](const QString& text) { return occursInOrder(variant.text(), text); })) {
            return false;
        }
    }
    const auto extends = [](const std::optional<QString>& now, const std::optional<QString>& before) {
        return !now || (before && now->startsWith(*before));
    };
    return !query.reading ||
           (extends(query.reading->romaji, romaji) && extends(query.reading->skeleton, skeleton));
}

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
        connect(websiteStore, &WebsiteStore::websitesChanged, this, [this] { websitesChanged(); });
        connect(websiteStore, &WebsiteStore::websitesLoaded, this, [this] { fileLoadedWebsites(); });
        connect(websiteStore, &QObject::destroyed, this, [this] {
            m_websiteAliases.reset();
            m_websitesByFoldedName.clear();
            m_websitesRevision.reset();
            invalidate();
        });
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

QHash<QString, QStringList> ApplicationCandidateSource::websiteAliasesByFoldedName() const
{
    QHash<QString, QStringList> aliases;
    for (const QString& name : m_applicationFoldedNames) {
        const auto sites = m_websitesByFoldedName.constFind(name);
        if (sites == m_websitesByFoldedName.cend()) {
            continue;
        }
        QStringList& gathered = aliases[name];
        for (const WebsiteWithAliases& site : *sites) {
            gathered.append(site.aliases);
        }
    }
    return aliases;
}

void ApplicationCandidateSource::forgetWebsite(const RegisteredWebsite& site)
{
    if (site.aliases.isEmpty()) {
        return;
    }
    const QString folded = TextFold::fold(site.name);
    const auto sites = m_websitesByFoldedName.find(folded);
    if (sites == m_websitesByFoldedName.end()) {
        return;
    }
    for (qsizetype i = 0; i < sites->size(); ++i) {
        const WebsiteWithAliases& entry = sites->at(i);
        if (entry.id == site.id && entry.name == site.name && entry.aliases == site.aliases) {
            sites->remove(i);
            m_leftPlaces.insert(site.id, {folded, i});
            break;
        }
    }
    if (sites->isEmpty()) {
        m_websitesByFoldedName.erase(sites);
    }
}

void ApplicationCandidateSource::noteWebsite(const RegisteredWebsite& site, QString foldedName)
{
    fileWebsite(m_websitesByFoldedName, m_leftPlaces, site, std::move(foldedName));
}

void ApplicationCandidateSource::fileLoadedWebsites()
{
    if (!m_websiteStore) {
        return;
    }
    m_filingWebsites = true;
    m_worker.pool()->start([this, sites = m_websiteStore->websites(), revision = m_websiteStore->revision()] {
        // The window the user has meanwhile goes first.
        BackgroundPriority::lowerCurrentThread();
        auto filed = std::make_shared<QHash<QString, QList<WebsiteWithAliases>>>();
        for (const RegisteredWebsite& site : sites) {
            fileWebsite(*filed, {}, site, QString());
        }
        QMetaObject::invokeMethod(
            this,
            [this, filed, revision] {
                // Unless a search filed the list first, or it has changed since.
                if (m_websiteStore && !m_websitesRevision && m_websiteStore->revision() == revision) {
                    m_websitesByFoldedName = std::move(*filed);
                    m_leftPlaces.clear();
                    m_websitesRevision = revision;
                }
                websitesChanged();
                m_filingWebsites = false;
                emit websitesFiled();
            },
            Qt::QueuedConnection);
    });
}

void ApplicationCandidateSource::fileWebsite(QHash<QString, QList<WebsiteWithAliases>>& filed,
                                             const LeftPlaces& leftPlaces, const RegisteredWebsite& site,
                                             QString foldedName)
{
    // Only a site with aliases gives an application any: the names of the others are not
    // folded, which at tens of thousands of sites is most of the work.
    if (site.aliases.isEmpty()) {
        return;
    }
    if (foldedName.isNull()) {
        foldedName = TextFold::fold(site.name);
    }
    QList<WebsiteWithAliases>& sites = filed[foldedName];
    const auto left = leftPlaces.constFind(site.id);
    if (left != leftPlaces.cend() && left->first == foldedName && left->second <= sites.size()) {
        sites.insert(left->second, {site.id, site.name, site.aliases});
    } else {
        sites.append({site.id, site.name, site.aliases});
    }
}

void ApplicationCandidateSource::refreshWebsitesWithAliases()
{
    // Sites still being read lend no aliases yet; they are taken in when they arrive.
    if (!m_websiteStore || !m_websiteStore->isLoaded()) {
        m_websitesByFoldedName.clear();
        m_websitesRevision.reset();
        return;
    }
    const WebsiteListChange& change = m_websiteStore->lastChange();
    if (m_websitesRevision && change.sites && change.revision == *m_websitesRevision + 1 &&
        change.revision == m_websiteStore->revision()) {
        m_leftPlaces.clear();
        for (const RegisteredWebsite& site : change.sites->removed) {
            forgetWebsite(site);
        }
        for (const RegisteredWebsite& site : change.sites->added) {
            noteWebsite(site, QString());
        }
        m_leftPlaces.clear();
        m_websitesRevision = change.revision;
        return;
    }
    if (m_websitesRevision && *m_websitesRevision == m_websiteStore->revision()) {
        return;
    }
    // The whole list (the first time, or replaced whole): names folded before are taken over.
    QHash<QUuid, std::pair<QString, QString>> foldedBefore;
    for (auto sites = m_websitesByFoldedName.cbegin(); sites != m_websitesByFoldedName.cend(); ++sites) {
        for (const WebsiteWithAliases& site : *sites) {
            foldedBefore.insert(site.id, {site.name, sites.key()});
        }
    }
    m_websitesByFoldedName.clear();
    m_leftPlaces.clear();
    for (const RegisteredWebsite& site : m_websiteStore->websites()) {
        if (site.aliases.isEmpty()) {
            continue;
        }
        const auto before = foldedBefore.constFind(site.id);
        noteWebsite(site,
                    before != foldedBefore.cend() && before->first == site.name ? before->second : QString());
    }
    m_websitesRevision = m_websiteStore->revision();
}

void ApplicationCandidateSource::websitesChanged()
{
    if (!m_websiteAliases) {
        invalidate();
        return;
    }
    refreshWebsitesWithAliases();
    QHash<QString, QStringList> aliases = websiteAliasesByFoldedName();
    if (aliases != *m_websiteAliases) {
        m_websiteAliases = std::move(aliases);
        invalidate();
    }
}

void ApplicationCandidateSource::prepare()
{
    if (m_isPrepared) {
        if (!m_usagePrepared) {
            prepareUsage();
        }
        return;
    }
    const auto count = std::size_t(m_applications.size());
    QStringList foldedNames;
    foldedNames.reserve(m_applications.size());
    for (const IndexedApplication& application : std::as_const(m_applications)) {
        foldedNames.append(TextFold::fold(application.name));
    }
    QSet<QString> applicationFoldedNames(foldedNames.cbegin(), foldedNames.cend());
    if (!m_websiteAliases || applicationFoldedNames != m_applicationFoldedNames) {
        m_applicationFoldedNames = std::move(applicationFoldedNames);
        refreshWebsitesWithAliases();
        m_websiteAliases = websiteAliasesByFoldedName();
    }
    const QHash<QString, QStringList>& aliasesByFoldedName = *m_websiteAliases;
    m_aliasIndex.clear();
    m_prepared.clear();
    m_prepared.reserve(count);
    for (std::vector<std::uint64_t>* bits :
         {&m_unitBits, &m_romajiOpenings2, &m_romajiOpenings3, &m_skeletonOpenings2, &m_skeletonOpenings3}) {
        bits->clear();
        bits->reserve(count);
    }
    m_withExtras.clear();
    m_keyTexts.clear();
    m_textKeys.clear();
    m_textKeys.reserve(std::size_t(m_applications.size()));
    m_records.clear();
    m_records.reserve(count);
    m_readings.clear();
    m_readingTexts.clear();
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        const IndexedApplication& application = m_applications[i];
        const auto registered = registration(application);
        const QStringList aliases = registered ? registered->aliases : QStringList();
        PreparedApplication prepared;
        prepared.index = i;
        prepared.candidateID = CandidateIdentifier::application(application.bundleIdentifier);
        // Without aliases the text is the name itself, sharing its characters: a row built from
        // it then reads one string less.
        prepared.searchableText = aliases.isEmpty()
                                      ? application.name
                                      : (QStringList{application.name} + aliases).join(QLatin1Char(' '));
        const SearchKey& textKey = m_textKeys.emplace_back(prepared.searchableText);
        prepared.aliasKeys = keysOf(aliases);
        prepared.websiteAliasKeys = keysOf(aliasesByFoldedName.value(foldedNames[i]));
        prepared.aliasIDs = m_aliasIndex.add(prepared.aliasKeys);
        for (const ContainedAliasIndex::AliasID id : m_aliasIndex.add(prepared.websiteAliasKeys)) {
            prepared.aliasIDs.push_back(id);
        }
        if (registered) {
            prepared.tags = registered->tags;
            prepared.tagKeys = tagKeysOf(registered->tags);
        }
        const QString& keyText = textKey.text();
        m_unitBits.push_back(applicationUnitBits(keyText));
        const auto romaji = openingsOf(application.searchKeys.romajiReadings);
        m_romajiOpenings2.push_back(romaji.first);
        m_romajiOpenings3.push_back(romaji.second);
        const auto skeletons = openingsOf(application.searchKeys.latinSkeletons);
        m_skeletonOpenings2.push_back(skeletons.first);
        m_skeletonOpenings3.push_back(skeletons.second);
        if (!prepared.aliasKeys.isEmpty() || !prepared.websiteAliasKeys.isEmpty() ||
            !prepared.tagKeys.isEmpty()) {
            m_withExtras.push_back(std::uint32_t(i));
        }
        NameRecord& record = m_records.emplace_back();
        // A plain text's word starts go right before its characters: scoring it reads one place.
        if (textKey.boundaries().isEmpty() && keyText.size() <= 0xffff && textKey.words().size() <= 0xffff) {
            record.plain = true;
            record.wordCount = std::uint16_t(textKey.words().size());
            for (const auto& [start, end] : textKey.words()) {
                m_keyTexts.push_back(char16_t(start));
            }
        }
        record.textOffset = std::uint32_t(m_keyTexts.size());
        record.textLength = std::uint32_t(keyText.size());
        m_keyTexts.insert(m_keyTexts.end(), keyText.utf16(), keyText.utf16() + keyText.size());
        addReadings(application.searchKeys, record);
        m_prepared.push_back(std::move(prepared));
    }
    m_isPrepared = true;
    m_lastQuery = {};
    ++m_revision;
    prepareUsage();
}

void ApplicationCandidateSource::addReadings(const SearchNameKeys& keys, NameRecord& record)
{
    const auto add = [this](const QString& text) {
        m_readings.push_back({std::uint32_t(m_readingTexts.size()), std::uint32_t(text.size()),
                              std::uint32_t(Graphemes::count(text))});
        m_readingTexts.insert(m_readingTexts.end(), text.utf16(), text.utf16() + text.size());
    };
    // A name has a handful of readings; more than a record counts are left out.
    constexpr qsizetype kMostReadings = 0xffff;
    record.readingFirst = std::uint32_t(m_readings.size());
    record.romajiReadings = std::uint16_t(std::min(keys.romajiReadings.size(), kMostReadings));
    record.skeletons = std::uint16_t(std::min(keys.latinSkeletons.size(), kMostReadings));
    for (qsizetype i = 0; i < record.romajiReadings; ++i) {
        add(keys.romajiReadings[i]);
    }
    for (qsizetype i = 0; i < record.skeletons; ++i) {
        add(keys.latinSkeletons[i]);
    }
}

// The reading score of SearchQueryReading::score, on the laid-out readings.
std::optional<double> ApplicationCandidateSource::readingScore(const SearchQueryReading& query,
                                                               std::size_t application) const
{
    std::optional<double> best;
    const auto offer = [&best](double score) { best = best ? std::max(*best, score) : score; };
    const NameRecord& record = m_records[application];
    const Reading* reading = m_readings.data() + record.readingFirst;
    const char16_t* texts = m_readingTexts.data();
    if (query.romaji) {
        const QStringView key(*query.romaji);
        for (std::uint32_t i = 0; i < record.romajiReadings; ++i) {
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
        for (std::uint32_t i = record.romajiReadings;
             i < std::uint32_t(record.romajiReadings + record.skeletons); ++i) {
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
    const NameRecord& record = m_records[application];
    const char16_t* c = m_keyTexts.data() + record.textOffset;
    const qsizetype cn = record.textLength;
    const char16_t* q = query.utf16();
    const qsizetype qn = query.size();
    // Every rule needs the query's units in the text in their order: looked at first, in one pass
    // that also measures the gaps of the loosest rule and finds where the first unit first occurs.
    qsizetype cursor = 0;
    qsizetype previous = -1;
    qsizetype first = -1;
    qsizetype gap = 0;
    for (qsizetype i = 0; i < cn && cursor < qn; ++i) {
        if (c[i] == q[cursor]) {
            if (previous >= 0) {
                gap += i - previous - 1;
            } else {
                first = i;
            }
            previous = i;
            ++cursor;
        }
    }
    if (cursor != qn) {
        return std::nullopt;
    }
    const bool prefix = first == 0 && cn >= qn && unitsEqual(c, q, qn);
    if (prefix) {
        return cn == qn ? 1000.0 : 760.0 - 0.2 * double(cn - qn);
    }
    // A word that starts with the query holds all of it, so a query with a separator starts none.
    if (!queryHasSeparator) {
        const char16_t* start = c - record.wordCount;
        for (std::uint16_t w = 0; w < record.wordCount; ++w) {
            if (start[w] + qn <= cn && unitsEqual(c + start[w], q, qn)) {
                return 620.0;
            }
        }
    }
    // No unit before the first one's first place starts the query.
    for (qsizetype at = first; at + qn <= cn; ++at) {
        if (c[at] == q[0] && unitsEqual(c + at, q, qn)) {
            return 470.0 - double(at);
        }
    }
    return std::max(300.0 - 8.0 * double(gap), 80.0);
}

void ApplicationCandidateSource::prepareUsage()
{
    SearchSourceKeys::linkUsage(m_prepared, m_usageStore.records());
    for (std::size_t i = 0; i < m_prepared.size(); ++i) {
        m_records[i].usage = m_prepared[i].usage;
    }
    m_usagePrepared = true;
}

void ApplicationCandidateSource::hits(const SearchQuery& query, std::vector<Hit>& out)
{
    prepare();
    const QSet<QString>* suppressed = query.isEmpty() ? &m_usageStore.suppressedRecommendationIDs() : nullptr;
    const bool learning = m_settings.learningEnabled();
    const bool tagged = !query.tag.isEmpty();
    m_aliasIndex.match(query.key);
    // What a name must have for each scorer to be worth asking; most names have none of it.
    struct Variant {
        std::uint64_t bits; // 0 for the empty text, which matches all
        QStringView text;
        const SearchKey* key;
        bool plain; // one code unit per character, and not empty
        bool hasSeparator;
        // A single letter or digit has a bit of its own: a name with the bit holds it.
        bool bitsSuffice;
    };
    // A query has one or two variants (the typed text, the transcription of kana): no allocation.
    constexpr qsizetype kInlineVariants = 4;
    Variant inlineVariants[kInlineVariants];
    std::vector<Variant> moreVariants;
    const qsizetype variantCount = query.variantKeys.size();
    if (variantCount > kInlineVariants) {
        moreVariants.resize(std::size_t(variantCount));
    }
    Variant* const variants = variantCount > kInlineVariants ? moreVariants.data() : inlineVariants;
    for (qsizetype v = 0; v < variantCount; ++v) {
        const SearchKey& variant = query.variantKeys[v];
        const QStringView text(variant.text());
        variants[v] = {
            applicationUnitBits(text),
            text,
            &variant,
            !text.isEmpty() && variant.boundaries().isEmpty(),
            std::any_of(text.begin(), text.end(), [](QChar c) { return isWordSeparator(c.unicode()); }),
            text.isEmpty() || (text.size() == 1 && hasOwnUnitBit(text[0].unicode()))};
    }
    const Variant* const variantsEnd = variants + variantCount;
    const char16_t* keyTexts = m_keyTexts.data();
    const std::uint64_t* unitBits = m_unitBits.data();
    const NameRecord* records = m_records.data();
    Opening romaji;
    Opening skeleton;
    if (query.reading) {
        romaji = openingOf(query.reading->romaji, m_romajiOpenings2, m_romajiOpenings3);
        skeleton = openingOf(query.reading->skeleton, m_skeletonOpenings2, m_skeletonOpenings3);
    }
    // First the names that may match, from the filters alone: a walk over small arrays, front to
    // back. Then only those are read further, each one's text and readings asked for from memory a
    // few names ahead, so that the waits for them overlap (after other work, little of it is
    // still in the caches).
    const std::size_t count = m_prepared.size();
    std::vector<std::uint32_t>& candidates = m_candidateScratch;
    if (candidates.size() != count) {
        candidates.resize(count);
    }
    // Typing on: only the names the last keystroke kept can match.
    const bool narrowed = m_lastQuery.holdsEveryMatchOf(query);
    const ApplicationFilterWalk walk{unitBits,
                                     narrowed ? m_lastQuery.rows.size() : count,
                                     m_withExtras.data(),
                                     m_withExtras.data() + m_withExtras.size(),
                                     romaji,
                                     skeleton,
                                     candidates.data(),
                                     narrowed ? m_lastQuery.rows.data() : nullptr};
    // Every rule of the text score needs the query's code units in the name (the empty text
    // matches all); a reading needs a name reading that opens alike.
    const bool reads = romaji.openings || skeleton.openings;
    const auto walkWith = [&walk, reads](auto mayMatchText) {
        return reads ? walk.run<true>(mayMatchText) : walk.run<false>(mayMatchText);
    };
    std::size_t candidateCount = 0;
    if (variantCount == 1) {
        // The usual query: one or two variants, their bits in registers for the whole walk.
        candidateCount =
            walkWith([first = variants[0].bits](std::uint64_t bits) { return (first & ~bits) == 0; });
    } else if (variantCount == 2) {
        candidateCount = walkWith([first = variants[0].bits, second = variants[1].bits](std::uint64_t bits) {
            return (first & ~bits) == 0 || (second & ~bits) == 0;
        });
    } else {
        candidateCount = walkWith([all = static_cast<const Variant*>(variants),
                                   variantsEnd](std::uint64_t bits) {
            return std::any_of(all, variantsEnd, [bits](const Variant& v) { return (v.bits & ~bits) == 0; });
        });
    }
    std::vector<std::uint32_t>& kept = m_rowsScratch;
    kept.clear();
    constexpr std::size_t kSpanAhead = 8;
    constexpr std::size_t kTextAhead = 4;
    for (std::size_t k = 0; k < candidateCount; ++k) {
        if (k + kSpanAhead < candidateCount) {
            const std::uint32_t ahead = candidates[k + kSpanAhead];
            __builtin_prefetch(records + (ahead & kRowMask));
        }
        if (k + kTextAhead < candidateCount) {
            const std::uint32_t ahead = candidates[k + kTextAhead];
            const NameRecord& record = records[ahead & kRowMask];
            if (ahead & kMayMatchText) {
                __builtin_prefetch(keyTexts + record.textOffset - record.wordCount);
            }
            if (ahead & kMayMatchReading) {
                __builtin_prefetch(m_readings.data() + record.readingFirst);
            }
        }
        const std::size_t i = candidates[k] & kRowMask;
        const std::uint64_t bits = unitBits[i];
        // The text scores need the query's code units in the text in order. A plain text's score
        // says so itself (it has none otherwise); any other text is looked at first.
        bool text = false;
        std::optional<double> score;
        if (candidates[k] & kMayMatchText) {
            const bool plainName = records[i].plain;
            for (const Variant* each = variants; each != variantsEnd; ++each) {
                const Variant& variant = *each;
                if ((variant.bits & ~bits) != 0) {
                    continue; // a code unit of the query is missing from the name
                }
                if (plainName && variant.plain) {
                    if (const auto plainScore = plainTextScore(variant.text, variant.hasSeparator, i)) {
                        text = true;
                        offer(score, plainScore);
                    }
                } else if (variant.bitsSuffice ||
                           occursInOrder(QStringView(keyTexts + records[i].textOffset, records[i].textLength),
                                         variant.text)) {
                    text = true;
                    offer(score, SearchScorer::textScore(*variant.key, m_textKeys[i]));
                }
            }
        }
        const bool reading = (candidates[k] & kMayMatchReading) != 0;
        const bool extras = (candidates[k] & kHasExtras) != 0;
        if (!text && !reading && !extras) {
            continue;
        }
        kept.push_back(std::uint32_t(i));
        if (suppressed && suppressed->contains(m_prepared[i].candidateID)) {
            continue;
        }
        if (extras) {
            const PreparedApplication& prepared = m_prepared[i];
            // The better of the own and the same-name website's aliases: the longest one held.
            if (!prepared.aliasIDs.empty()) {
                offer(score, m_aliasIndex.score(prepared.aliasIDs));
            }
            if (tagged && !prepared.tagKeys.isEmpty()) {
                offer(score, LauncherTagPolicy::scoreForKeys(query.tag, prepared.tagKeys));
            }
        }
        if (reading) {
            offer(score, readingScore(*query.reading, i));
        }
        if (score) {
            const UsageRecord* usage = records[i].usage;
            const double bonus =
                learning && usage ? UsageScoring::scoreForKey(usage, query.usageKey, query.now) : 0.0;
            out.push_back({*score + bonus, i});
        }
    }
    m_lastQuery.valid = true;
    m_lastQuery.texts.clear();
    for (const Variant* variant = variants; variant != variantsEnd; ++variant) {
        m_lastQuery.texts.push_back(variant->key->text());
    }
    m_lastQuery.romaji = query.reading ? query.reading->romaji : std::nullopt;
    m_lastQuery.skeleton = query.reading ? query.reading->skeleton : std::nullopt;
    m_lastQuery.rows.swap(kept);
}

namespace {

// The shared block of a string's characters, whose count a copy raises.
void prefetchApplicationText(const QString& text)
{
    __builtin_prefetch(const_cast<QString&>(text).data_ptr().d_ptr());
}

} // namespace

void ApplicationCandidateSource::prefetchCandidate(std::size_t row, bool deep) const
{
    if (row >= m_prepared.size()) {
        return;
    }
    const PreparedApplication& prepared = m_prepared[row];
    if (!deep) {
        __builtin_prefetch(&prepared);
        __builtin_prefetch(reinterpret_cast<const char*>(&prepared) + 64);
        // Prepared rows follow the applications' order, so this is where its application lies.
        if (row < std::size_t(m_applications.size())) {
            __builtin_prefetch(m_applications.constData() + row);
        }
        return;
    }
    prefetchApplicationText(prepared.candidateID);
    prefetchApplicationText(prepared.searchableText);
    const IndexedApplication& application = m_applications[prepared.index];
    prefetchApplicationText(application.name);
    prefetchApplicationText(application.comment);
    __builtin_prefetch(const_cast<QUrl&>(application.url).data_ptr());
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
