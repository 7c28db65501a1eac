#include "Core/ContainedAliasIndex.h"

#include "Core/SearchScorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

// Aliases of every form users give: short letters and digits sharing their openings, words,
// numbers, kana (hiragana meets katakana), full width, texts longer than the scored length,
// characters of several code units, letters with marks that fold away, and some that never count
// (one character, blank).
const char* const kIndexAliasForms[] = {"w1",
                                        "w12",
                                        "w123",
                                        "w1234",
                                        "alpha",
                                        "alpha123",
                                        "alpha12",
                                        "dev45",
                                        "dev4",
                                        "de",
                                        "mail",
                                        "gmail",
                                        "todo",
                                        "12",
                                        "123456",
                                        "2024",
                                        "かれ",
                                        "カレ",
                                        "かれんだー",
                                        "よみます",
                                        "東京",
                                        "ＰＳ",
                                        "ps draw",
                                        "ps",
                                        "abcdefghijklmnopqrstuvwxyz",
                                        "abcdefghijklmnopqrst",
                                        "\U0001F44D\U0001F3FD",
                                        "ok\U0001F44D",
                                        "\U0001F44Dok",
                                        "caf\u00E9",
                                        "e\u0301",
                                        "p",
                                        "か",
                                        " ",
                                        "",
                                        "x-y",
                                        "a_b",
                                        "todo 東京"};

// Pieces a query is made of besides the aliases themselves: their parts (run together, they make
// aliases again), marks and tones that join the character before them, and other text.
const char* const kIndexQueryPieces[] = {" ",     " ",          "-",
                                         "_",     "open",       "the",
                                         "w",     "1",          "23",
                                         "4",     "a",          "al",
                                         "alpha", "dev",        "4",
                                         "5",     "\U0001F44D", "\U0001F3FD",
                                         "東",    "京",         "か",
                                         "れ",    "ん",         "だー",
                                         "カ",    "レ",         "\u0301",
                                         "Ｐ",    "Ｓ",         "e",
                                         "café",  "CAFE",       "貼り付けた文章",
                                         "mail",  "draw",       "x",
                                         "y",     "b",          "ok"};

QList<SearchKey> indexKeysOf(const QStringList& aliases)
{
    QList<SearchKey> keys;
    for (const QString& alias : aliases) {
        keys.append(SearchKey(alias));
    }
    return keys;
}

// Many candidates' aliases, changed a few at a time, against queries short and long: each
// candidate's score from the index is the one SearchScorer::containedAliasScore gives for its
// aliases, and taking every alias out leaves nothing behind.
TEST(ContainedAliasIndexTest, ScoresAsTheRuleDoesThroughChanges)
{
    std::mt19937 random(6620);
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto someAliases = [&] {
        QStringList aliases;
        const std::size_t count = pick(4);
        for (std::size_t i = 0; i < count; ++i) {
            aliases.append(QString::fromUtf8(kIndexAliasForms[pick(std::size(kIndexAliasForms))]));
        }
        return aliases;
    };
    const auto someQuery = [&] {
        QString query;
        // Mostly typed lengths, some pastes: the rule reads a long text through its pairs of units.
        const std::size_t pieces = pick(4) == 0 ? 60 + pick(400) : 1 + pick(6);
        for (std::size_t i = 0; i < pieces; ++i) {
            query += pick(3) == 0 ? QString::fromUtf8(kIndexAliasForms[pick(std::size(kIndexAliasForms))])
                                  : QString::fromUtf8(kIndexQueryPieces[pick(std::size(kIndexQueryPieces))]);
        }
        return query;
    };

    struct Candidate {
        QList<SearchKey> keys;
        std::vector<ContainedAliasIndex::AliasID> ids;
    };
    ContainedAliasIndex index;
    std::vector<Candidate> candidates(200);
    for (Candidate& candidate : candidates) {
        candidate.keys = indexKeysOf(someAliases());
        candidate.ids = index.add(candidate.keys);
    }
    int matched = 0;
    for (int round = 0; round < 40; ++round) {
        for (int change = 0; change < 10; ++change) {
            Candidate& candidate = candidates[pick(candidates.size())];
            index.remove(candidate.ids);
            candidate.keys = indexKeysOf(someAliases());
            candidate.ids = index.add(candidate.keys);
        }
        for (int q = 0; q < 10; ++q) {
            const SearchKey query(someQuery());
            const SearchScorer::AliasQuery aliasQuery(query);
            index.match(query);
            for (const Candidate& candidate : candidates) {
                const auto expected = SearchScorer::containedAliasScore(aliasQuery, candidate.keys);
                ASSERT_EQ(index.score(candidate.ids), expected) << query.text().toStdString();
                matched += expected ? 1 : 0;
            }
        }
    }
    EXPECT_GT(matched, 1000) << "the queries hold too few aliases to compare";
    for (Candidate& candidate : candidates) {
        index.remove(candidate.ids);
    }
    EXPECT_TRUE(index.isEmpty());
    EXPECT_EQ(index.nodeCount(), 1u) << "aliases taken out left nodes behind";
}

// Taking out an alias frees slots of the edge table, and the edges behind each freed slot move
// back to where a search meets them, runs that wrap around the table's end too. 3,000 distinct
// aliases go through indexes holding a few dozen at a time (small tables, whose runs wrap
// often): after each is taken out, every alias still in is found.
TEST(ContainedAliasIndexTest, EveryAliasLeftIsFoundAfterOthersAreTakenOut)
{
    for (const std::size_t held : {8, 20, 40}) {
        ContainedAliasIndex index;
        std::vector<std::vector<ContainedAliasIndex::AliasID>> ids;
        QStringList aliases;
        for (int i = 0; i < 3000; ++i) {
            aliases.append(QStringLiteral("k%1x").arg(i));
            ids.push_back(index.add(QList{SearchKey(aliases.last())}));
            if (ids.size() <= held) {
                continue;
            }
            index.remove(ids[ids.size() - held - 1]);
            const QStringList left = aliases.mid(aliases.size() - qsizetype(held));
            index.match(SearchKey(left.join(u' ')));
            for (std::size_t k = ids.size() - held; k < ids.size(); ++k) {
                ASSERT_TRUE(index.score(ids[k]))
                    << aliases[qsizetype(k)].toStdString() << ", " << held << " held";
            }
        }
    }
}

TEST(ContainedAliasIndexTest, FindsAnAliasOnlyBetweenCharacters)
{
    struct Case {
        const char* query;
        const char* alias;
        std::optional<double> score;
    };
    const Case cases[] = {
        {"ok\U0001F44D\U0001F3FD", "ok\U0001F44D", std::nullopt}, // ends between the thumb and its tone
        {"ok\U0001F44D\U0001F3FD", "k\U0001F44D\U0001F3FD", 888},
        {"\U0001F44D\U0001F3FDok", "\U0001F3FDok", std::nullopt}, // starts at the tone
        {"see w1234 now", "w123", 896},
        {"かれんだー", "カレ", 888},
        {"", "ps", std::nullopt},
        {"p", "p", std::nullopt},
    };
    for (const Case& c : cases) {
        ContainedAliasIndex index;
        const SearchKey alias(QString::fromUtf8(c.alias));
        const std::vector<ContainedAliasIndex::AliasID> ids = index.add(QList{alias});
        const SearchKey query(QString::fromUtf8(c.query));
        index.match(query);
        EXPECT_EQ(index.score(ids), c.score) << c.query << " / " << c.alias;
        EXPECT_EQ(SearchScorer::containedAliasScore(SearchScorer::AliasQuery(query), {alias}), c.score)
            << c.query << " / " << c.alias;
    }
}

// A long query edited at its end, key by key, as after a paste: aliases and letters typed and
// erased, a mark
// or a tone that joins the character before it (so that an alias found there before no longer
// ends between characters), a piece changed far back. After each edit the scores are the rule's,
// and the aliases listed as found are those of the candidates that score.
TEST(ContainedAliasIndexTest, ScoresAsTheRuleDoesAsALongQueryIsEditedAtItsEnd)
{
    std::mt19937 random(8841);
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto piece = [&] {
        return pick(3) == 0 ? QString::fromUtf8(kIndexAliasForms[pick(std::size(kIndexAliasForms))])
                            : QString::fromUtf8(kIndexQueryPieces[pick(std::size(kIndexQueryPieces))]);
    };
    ContainedAliasIndex index;
    std::vector<QList<SearchKey>> keys;
    std::vector<std::vector<ContainedAliasIndex::AliasID>> ids;
    for (const char* alias : kIndexAliasForms) {
        keys.push_back(indexKeysOf({QString::fromUtf8(alias)}));
        ids.push_back(index.add(keys.back()));
    }
    keys.push_back(indexKeysOf({"w1", "e\u0301", "\U0001F44D"}));
    ids.push_back(index.add(keys.back()));
    // Half the edits type an alias a unit at a time (its last unit completes it).
    QString typing;
    const auto typeAUnit = [&](QString text) {
        if (typing.isEmpty()) {
            typing = QString::fromUtf8(kIndexAliasForms[pick(std::size(kIndexAliasForms))]);
        }
        if (!typing.isEmpty()) {
            text += typing.front();
            typing.remove(0, 1);
        }
        return text;
    };
    const std::function<QString(QString)> edits[] = {
        [&](QString text) { return text + piece(); },
        [&](QString text) { return text.chopped(std::min<qsizetype>(text.size(), 1 + qsizetype(pick(3)))); },
        [](QString text) { return text + QString::fromUtf8("\u0301"); },
        [](QString text) { return text + QString::fromUtf8("\U0001F3FD"); },
        [&](QString text) { return text.replace(qsizetype(pick(std::size_t(text.size()) + 1)), 2, piece()); },
    };
    int scored = 0;
    for (int round = 0; round < 30; ++round) {
        QString text;
        for (int i = 0; i < 300; ++i) {
            text += piece();
        }
        for (int edit = 0; edit < 60; ++edit) {
            const SearchKey query(text);
            index.match(query);
            const SearchScorer::AliasQuery aliasQuery(query);
            const std::vector<ContainedAliasIndex::AliasID>& found = index.found();
            for (std::size_t c = 0; c < keys.size(); ++c) {
                const auto expected = SearchScorer::containedAliasScore(aliasQuery, keys[c]);
                ASSERT_EQ(index.score(ids[c]), expected) << "round " << round << ", edit " << edit;
                const bool listed = std::any_of(ids[c].cbegin(), ids[c].cend(), [&found](auto id) {
                    return std::find(found.cbegin(), found.cend(), id) != found.cend();
                });
                ASSERT_EQ(listed, expected.has_value()) << "round " << round << ", edit " << edit;
                scored += expected ? 1 : 0;
            }
            text = pick(2) == 0 ? typeAUnit(text) : edits[pick(std::size(edits))](text);
        }
    }
    EXPECT_GT(scored, 1000) << "the queries hold too few aliases to compare";
}

} // namespace
