/*
 * Feeds documents to the readers and writers of the program's JSON stores and compares what two
 * successive readings give. formats() lists the formats, each with a sample document and a
 * roundTrip function that hides the model's type, so one loop can run them all. One test uses
 * hand-made inputs and also states which of them must be readable; the other changes the samples
 * at random through mutated(). Both judge the result in expectRoundTrip(), where a refused first
 * reading passes.
 */
#include "Core/ActivityJson.h"
#include "Core/ApplicationAliasJson.h"
#include "Core/CallWordJson.h"
#include "Core/JsonRead.h"
#include "Core/QuickCommandJson.h"
#include "Core/QuorlinJson.h"
#include "Core/TextStoreJson.h"
#include "Core/UsageJson.h"
#include "Core/WebsiteJson.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Services/WorkflowStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <limits>
#include <random>

// Every store reader is held to the same promise: whatever it accepts, its writer writes in a form
// the reader accepts again and reads back to the same thing. A reader that accepts more than the
// writer can write turns one save into a file the next start refuses.
namespace {

// Whole seconds in UTC. It is the same instant as the 10:20:30+09:00 in the hand-made cases, since
// 10:20:30 less nine hours is 01:20:30.
const QDateTime kWhen(QDate(2026, 6, 11), QTime(1, 20, 30), Qt::UTC);
// oddValues() spells this same id in two ways, in lower case with braces and in upper case
// without, so a changed document can hold another spelling of an id that the reader knows.
const QUuid kId = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

// The first two outcomes pass and the last two fail. A reader may refuse any input, but once it
// has taken one it is bound by what the writer makes of it.
enum class Outcome { refused, sameAgain, refusedWhenWrittenBack, differentWhenWrittenBack };

struct Format {
    // Both the key for formatNamed() and the label in failure messages. It is a bare pointer, so
    // it must outlive the format, as the literals in formats() do.
    const char* name;
    // The document as the program writes it, to start generated inputs from.
    QJsonValue sample;
    // Reads `bytes`; when the reader takes them, writes what was read and reads that again.
    std::function<Outcome(const QByteArray& bytes, QByteArray* written)> roundTrip;
};

// Compares what was read, not what was written: a writer that quietly loses a detail (a fraction
// of a second, a lone surrogate) would write the same bytes twice and hide it.
template <typename Model>
Format format(const char* name, const QJsonValue& sample, std::function<Model(const QJsonValue&)> read,
              std::function<QJsonValue(const Model&)> write)
{
    // The lambda holds its own copies of read and write, because the Format lives on after the
    // arguments of format() are gone.
    return {name, sample, [read, write](const QByteArray& bytes, QByteArray* written) {
                std::optional<Model> first;
                try {
                    // Bytes that are not acceptable JSON and JSON that does not fit the model both
                    // end as refused, as long as they are reported by JsonReadError; another
                    // exception type leaves the lambda and fails the test. When the input is
                    // refused, written stays as the caller passed it.
                    first = read(JsonRead::parse(bytes));
                } catch (const JsonReadError&) {
                    return Outcome::refused;
                }
                *written = QuorlinJson::encode(write(*first));
                // A separate try block, so that a refusal here is told apart from a refusal of the
                // input. The writing above stands outside both blocks: an exception from the
                // writer is never counted as a refusal.
                try {
                    return read(JsonRead::parse(*written)) == *first ? Outcome::sameAgain
                                                                     : Outcome::differentWhenWrittenBack;
                } catch (const JsonReadError&) {
                    return Outcome::refusedWhenWrittenBack;
                }
            }};
}

using Draft = std::pair<QString, QDateTime>;

// The samples fill in optional parts and lists on purpose. mutated() replaces values and removes
// keys but never adds a key, so the generated test cannot reach a field that its sample leaves
// out.
QList<Format> formats()
{
    UsageRecord usage;
    usage.count = 3;
    usage.lastUsed = kWhen;
    usage.queryCounts = {{"sa", 2}};

    // A failed run, so that the index, title and detail of the failed step have values too.
    WorkflowExecutionSummary summary;
    summary.outcome = WorkflowExecutionSummary::Outcome::failed;
    summary.completedSteps = 1;
    summary.totalSteps = 3;
    summary.failedStepIndex = 2;
    summary.failedStepTitle = "paste";
    summary.detail = "detail";
    const ActivityHistoryItem item{kId, "input", "title", "App", kWhen, summary};

    CallWordSettings callWords = CallWordSettings::defaults();
    // Gives the list an entry to work on, since mutated() goes into an array only when it has
    // elements.
    callWords.skippedDefaults = {{"m", CallWordTarget::note, "Owner"}};

    const RegisteredApplicationAlias alias{"org.example.Browser.desktop",
                                           "Browser",
                                           "/usr/share/applications/org.example.Browser.desktop",
                                           {"b"},
                                           QString("command+option+b"),
                                           {"dev"}};
    RegisteredWebsite website;
    website.id = kId;
    website.name = "Example";
    website.urlString = "https://example.com/";
    website.aliases = {"ex"};
    website.iconFilename = "example.png";
    website.globalShortcut = "command+option+e";
    website.tags = {"web"};

    QuickCommandRule rule;
    rule.id = kId;
    rule.name = "Ask";
    rule.keyword = "ask";
    rule.placement = QuickCommandRule::Placement::prefix;
    rule.action = QuickCommandRule::ActionKind::sendToApplication;
    // The target must be given a value before the next two lines write through it.
    rule.appTarget = AppPromptTarget{};
    rule.appTarget->destinationURL = "https://example.com/";
    rule.appTarget->submissionPolicy = AppPromptTarget::SubmissionPolicy::pasteOnly;
    rule.workflowID = "user.x";
    rule.order = 4;

    // The two times are a minute apart, so a reader or writer that exchanged them would show up as
    // a difference; with equal times it would not.
    const Snippet snippet{kId, "Sign", "sig", "body", {"mail"}, kWhen, kWhen.addSecs(60)};
    // One value of each kind. The count is 2^53 + 1, which a double cannot hold: passed through
    // one, it comes back as 9007199254740992. The blob gives its length of 2 because its first
    // byte is zero, where a plain C string would end.
    const QVariantMap preferences{
        {"flag", true},
        {"count", qlonglong(9007199254740993LL)},
        {"ratio", 1.5},
        {"text", "x"},
        {"when", kWhen},
        {"blob", QByteArray("\x00\xff", 2)},
        {"list", QVariantList{"a", qlonglong(1)}},
    };

    // Where a decoder returns more than the list, the lambda takes only the list, so the rest of
    // its result is not compared. The hand-made cases refer to these names, so a renamed format
    // must be renamed there as well. The last sample is the second initial command, so there must
    // be at least two.
    return {
        format<QHash<QString, UsageRecord>>("usage", UsageJson::encode({{"app:safari", usage}}),
                                            UsageJson::decodeRecords, UsageJson::encode),
        format<QStringList>("identifiers", UsageJson::encodeIdentifiers({"app:a", "web:b"}),
                            UsageJson::decodeIdentifiers, UsageJson::encodeIdentifiers),
        format<QList<ActivityHistoryItem>>("activity history", ActivityJson::encodeHistory({item}),
                                           ActivityJson::decodeHistory, ActivityJson::encodeHistory),
        format<QList<UsageActivityBucket>>(
            "usage activity", ActivityJson::encodeActivity({{"app:safari", kWhen, 4}}),
            [](const QJsonValue& v) { return ActivityJson::decodeActivity(v).buckets; },
            ActivityJson::encodeActivity),
        // The writer always writes its own format version, whatever version was read.
        format<CallWordSettings>(
            "call words", CallWordJson::encode(callWords),
            [](const QJsonValue& v) {
                CallWordSettings settings = CallWordJson::decode(v);
                // Both readings get the same version, so the comparison rests on the other
                // settings. Without this, an input with version 1e300 could differ from its
                // rewritten form by the version alone.
                settings.schemaVersion = 1;
                return settings;
            },
            [](const CallWordSettings& s) { return QJsonValue(CallWordJson::encode(s)); }),
        format<QList<RegisteredApplicationAlias>>(
            "application aliases", ApplicationAliasJson::encode({alias}),
            [](const QJsonValue& v) { return ApplicationAliasJson::decode(v).applications; },
            ApplicationAliasJson::encode),
        format<QList<RegisteredWebsite>>(
            "websites", WebsiteJson::encodeWebsites({website}),
            [](const QJsonValue& v) { return WebsiteJson::decodeWebsites(v).websites; },
            WebsiteJson::encodeWebsites),
        format<QList<WebsiteIconRule>>(
            "icon rules", WebsiteJson::encodeRules({{kId, "example.com", "example.png"}}),
            [](const QJsonValue& v) { return WebsiteJson::decodeRules(v).rules; }, WebsiteJson::encodeRules),
        format<QList<QuickCommandRule>>(
            "quick commands", QuickCommandJson::encode(QList<QuickCommandRule>{rule}),
            QuickCommandJson::decodeRules,
            [](const QList<QuickCommandRule>& rules) { return QJsonValue(QuickCommandJson::encode(rules)); }),
        format<QList<ClipboardItem>>(
            "clipboard",
            TextStoreJson::encode(QList<ClipboardItem>{{kId, "text", kWhen, QString("org.example")}}),
            TextStoreJson::decodeClipboard,
            [](const QList<ClipboardItem>& items) { return QJsonValue(TextStoreJson::encode(items)); }),
        format<QList<Snippet>>(
            "snippets", TextStoreJson::encode(QList<Snippet>{snippet}), TextStoreJson::decodeSnippets,
            [](const QList<Snippet>& items) { return QJsonValue(TextStoreJson::encode(items)); }),
        format<Draft>(
            "draft", TextStoreJson::encode(TextStoreJson::DraftRecord{"draft", kWhen}),
            [](const QJsonValue& v) {
                const auto record = TextStoreJson::decodeDraft(v);
                // The pair brings its own ==, which compares the text and then the time, as
                // roundTrip needs of a model.
                return Draft{record.text, record.updatedAt};
            },
            [](const Draft& d) {
                return QJsonValue(TextStoreJson::encode(TextStoreJson::DraftRecord{d.first, d.second}));
            }),
        format<QVariant>(
            "preference value", JsonFileUserDefaults::encodeValue(preferences),
            [](const QJsonValue& v) { return JsonFileUserDefaults::decodeValue(v, "value"); },
            JsonFileUserDefaults::encodeValue),
        format<WorkflowDefinition>(
            "command", WorkflowDocument::encode(WorkflowStore::initialCommands().at(1)),
            [](const QJsonValue& v) { return WorkflowDocument::decode(v); },
            [](const WorkflowDefinition& d) { return QJsonValue(WorkflowDocument::encode(d)); }),
    };
}

// Returns a reference into `all`, so the caller must keep the list alive and unchanged while using
// it.
const Format& formatNamed(const QList<Format>& all, const char* name)
{
    for (const Format& format : all) {
        if (qstrcmp(format.name, name) == 0) {
            return format;
        }
    }
    // A mistyped name in the table stops the test here instead of quietly leaving its case out.
    throw std::logic_error(name);
}

// Read, write, read again: when the first reading succeeds, the second must succeed too and give
// the same.
void expectRoundTrip(const Format& format, const QByteArray& input)
{
    QByteArray written;
    const Outcome outcome = format.roundTrip(input, &written);
    // Since refusal passes, a reader that refused everything would pass as well. The test of
    // hand-made cases therefore also checks with isReadable() that inputs and samples are taken.
    EXPECT_TRUE(outcome == Outcome::refused || outcome == Outcome::sameAgain)
        << format.name
        << (outcome == Outcome::refusedWhenWrittenBack ? ": the reader refuses what it wrote"
                                                       : ": a second reading differs")
        << " after reading\n"
        << input.constData() << "\nwritten as\n"
        << written.constData();
}

// Answers only for the first reading: an input that goes wrong when written back still counts as
// readable, and expectRoundTrip() is what reports it.
bool isReadable(const Format& format, const QByteArray& input)
{
    QByteArray written;
    return format.roundTrip(input, &written) != Outcome::refused;
}

TEST(StoreFormatRoundTripTest, HandMadeEdgeCasesReadBackAsWritten)
{
    const QList<Format> all = formats();
    // The dates probe the ends of the four-digit years once the offset is applied.
    // 9999-12-31T23:59:59-14:00 is 13:59:59 on the first day of year 10000 in UTC and must be
    // refused, while the same time at +14:00 is 09:59:59 on the last day of 9999 and must be read.
    // 0001-01-01T00:00:00+00:01 falls a minute before year 1. Counts such as 1e19 lie above the
    // largest 64-bit integer, 9223372036854775807, and must still be read.
    const struct {
        const char* format;
        QByteArray input;
        // Stated for each input because the round trip alone cannot tell a rightful refusal from a
        // reader that has become too strict.
        bool readable;
    } cases[] = {
        {"usage",
         R"({"a": {"count": 9007199254740993, "lastUsed": "2026-06-11T10:20:30+09:00", "queryCounts": {}}})",
         true},
        {"usage", R"({"a": {"count": 9223372036854775807, "lastUsed": "2026-06-11T01:20:30Z",
                     "queryCounts": {"x": 99999999999999999999, "y": -1e300}}})",
         true},
        {"usage", R"({"a": {"count": 1, "lastUsed": "9999-12-31T23:59:59-14:00", "queryCounts": {}}})",
         false},
        {"usage", R"({"a": {"count": 1, "lastUsed": "0001-01-01T00:00:00+00:01", "queryCounts": {}}})",
         false},
        {"usage", R"({"a": {"count": 1, "lastUsed": "2026-06-11T01:20:30.999Z", "queryCounts": {}}})", false},
        {"usage", R"({"a": {"count": 1.5, "lastUsed": "2026-06-11T01:20:30Z", "queryCounts": {}}})", false},
        {"usage",
         R"({"a\ud800": {"count": 1, "lastUsed": "2026-06-11T24:00:00Z", "queryCounts": {"\udfff": 1}}})",
         true},
        {"usage activity", R"({"schemaVersion": 1e300, "buckets": []})", false},
        {"usage activity",
         R"({"buckets": [{"id": "a", "hour": "2026-06-11T01:00:00-14:00", "count": 1e19}]})", true},
        {"call words", R"({"schemaVersion": 1e300})", true},
        {"call words", R"({"schemaVersion": -1e300, "note": ["m"]})", true},
        {"application aliases", R"({"schemaVersion": 1e300, "applications": []})", true},
        {"application aliases", R"({"schemaVersion": -0.5, "applications": []})", true},
        {"preference value", R"({"integer": 9223372036854775807})", true},
        {"preference value", R"({"date": "9999-12-31T23:59:59+14:00"})", true},
        {"preference value", R"({"date": "9999-12-31T23:59:59-00:01"})", false},
        {"draft", R"({"text": "\u0000\u001f\\\/\"", "updatedAt": "2026-06-11T01:20:30+0900"})", true},
    };
    for (const auto& c : cases) {
        const Format& format = formatNamed(all, c.format);
        EXPECT_EQ(isReadable(format, c.input), c.readable) << c.format << ": " << c.input.constData();
        expectRoundTrip(format, c.input);
    }
    // The generated test starts from these samples. If a reader refused its own sample, most
    // changed copies would likely be refused too and pass without testing the writer.
    for (const Format& format : all) {
        ASSERT_TRUE(isReadable(format, QuorlinJson::encode(format.sample)))
            << format.name << ": sample refused";
    }
}

// Values a damaged or hand-edited file may hold where the program wrote something else.
QList<QJsonValue> oddValues()
{
    return {
        QJsonValue(),
        true,
        0,
        -1,
        1.5,
        1e300,
        -1e300,
        1e19,
        QJsonValue(qint64(9007199254740993LL)),
        QJsonValue(std::numeric_limits<qint64>::max()),
        QJsonValue(std::numeric_limits<qint64>::min()),
        "",
        "x",
        "succeeded",
        "note",
        "prefix",
        "2026-06-11T01:20:30Z",
        "2026-06-11T10:20:30+09:00",
        "9999-12-31T23:59:59-14:00",
        "9999-12-31T23:59:59+14:00",
        "0001-01-01T00:00:00+14:00",
        "0001-01-01T00:00:00-14:00",
        "2026-06-11T24:00:00Z",
        "2026-06-11T01:20:30.5Z",
        "{6f9619ff-8b86-d011-b42d-00c04fc964ff}",
        "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        QString(QChar(0xd800)),
        QJsonArray{},
        QJsonArray{"x"},
        QJsonObject{},
    };
}

// One random change somewhere in the document: a value replaced by an odd one, a key removed,
// or an array element dropped or repeated.
QJsonValue mutated(const QJsonValue& value, std::mt19937& random)
{
    const QList<QJsonValue> odd = oddValues();
    // The size must be at least 1, as the distribution needs a range that is not empty. The checks
    // for empty objects and arrays below see to that.
    const auto pick = [&](qsizetype size) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, size - 1)(random));
    };
    // One time in four the walk ends at this level and the whole value is replaced, so large parts
    // of a document get changed as well as single leaves. From the top, the walk goes past two
    // levels at most 9 times in 16.
    const bool stopHere = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    if (value.isObject() && !value.toObject().isEmpty() && !stopHere) {
        QJsonObject object = value.toObject();
        const QString key = object.keys().at(pick(object.size()));
        // One time in ten the key goes; otherwise the change is made somewhere inside its value.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
            object.remove(key);
        } else {
            // The object is a copy, as Qt's JSON values are, so the changed child has to be put
            // back and the copy returned.
            object.insert(key, mutated(object.value(key), random));
        }
        return object;
    }
    if (value.isArray() && !value.toArray().isEmpty() && !stopHere) {
        QJsonArray array = value.toArray();
        const qsizetype index = pick(array.size());
        // Of ten equally likely numbers, 0 drops the element, 1 adds a copy of it at the end, and
        // 2 to 9 change something inside it. The copy gives lists with the same id twice.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            array.removeAt(index);
            break;
        case 1:
            array.append(array.at(index));
            break;
        default:
            array.replace(index, mutated(array.at(index), random));
        }
        return array;
    }
    // Reached by plain values, by empty objects and arrays, and by a walk that stopped early. The
    // pick may equal the value it replaces, so a change can leave the document as it was.
    return odd.at(pick(odd.size()));
}

TEST(StoreFormatRoundTripTest, GeneratedDocumentsReadBackAsWritten)
{
    // The fixed seed makes a failure come back on the next run with the same standard library; the
    // distributions may draw differently in another one. All formats share the generator, so a
    // format added or moved changes the documents of those after it.
    std::mt19937 random(20261212);
    for (const Format& format : formats()) {
        for (int round = 0; round < 400; ++round) {
            // Each round starts again from the sample, so at most three changes add up and many
            // documents stay close enough to the format to be read.
            QJsonValue document = format.sample;
            const int changes = std::uniform_int_distribution<int>(1, 3)(random);
            for (int i = 0; i < changes; ++i) {
                // A later change works on the result of the earlier ones: if the first turned the
                // whole document into 1.5, the second can only replace that with another odd
                // value.
                document = mutated(document, random);
            }
            expectRoundTrip(format, QuorlinJson::encode(document));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

} // namespace
