/*
 * Checks what a file extension leads to: a short badge with an optional tint, a launcher file
 * type, and a metadata predicate listing that type's extensions. Extensions taken from paths keep
 * their case, so the type and badge lookups have to ignore it themselves.
 */
#include "Core/FileTypeBadgePolicy.h"
#include "Models/LauncherFileType.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Badge = FileTypeBadgePolicy::Badge;

TEST(FileTypeBadgePolicyTest, Badges)
{
    struct Case {
        const char* extension;
        std::optional<Badge> badge;
    };
    // A badge without a tint ("ZIP") is different from no badge at all. Being a known type is not
    // enough for one: "numbers" is a spreadsheet below, yet has no badge here. Full-width letters
    // are not folded to ASCII.
    const Case cases[] = {
        {"pdf", Badge{"PDF", CandidateTint::red}},
        {"JPEG", Badge{"JPEG", CandidateTint::teal}},
        {"md", Badge{"MD", CandidateTint::slate}},
        {"svg", Badge{"SVG", CandidateTint::gold}},
        {"Key", Badge{"KEY", CandidateTint::coral}},
        {"docx", Badge{"DOCX", CandidateTint::blue}},
        {"csv", Badge{"CSV", CandidateTint::green}},
        {"zip", Badge{"ZIP", std::nullopt}},
        {"7z", Badge{"7Z", std::nullopt}},
        {"mp4", Badge{"MP4", std::nullopt}},
        {"", std::nullopt},
        {"tar.gz", std::nullopt},
        {"config", std::nullopt},
        {"NUMBERS", std::nullopt},
        {"markdown", std::nullopt},
        {"ｐｄｆ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypeBadgePolicy::badge(QString::fromUtf8(c.extension)), c.badge) << c.extension;
    }
}

TEST(LauncherFileTypeTest, TypesByExtensionAndRawValue)
{
    EXPECT_EQ(LauncherFileTypes::forPathExtension(QStringLiteral("JPG")), LauncherFileType::image);
    EXPECT_EQ(LauncherFileTypes::forPathExtension(QStringLiteral("Key")), LauncherFileType::slides);
    EXPECT_EQ(LauncherFileTypes::forPathExtension(QStringLiteral("numbers")), LauncherFileType::spreadsheet);
    EXPECT_EQ(LauncherFileTypes::forPathExtension(QString()), std::nullopt);
    EXPECT_EQ(LauncherFileTypes::forPathExtension(QStringLiteral("zip")), std::nullopt);
    // Raw values are matched exactly, unlike extensions, so "PDF" names no type even though "JPG"
    // is accepted above.
    EXPECT_EQ(fromRaw<LauncherFileType>(QStringLiteral("PDF")), std::nullopt);
    EXPECT_EQ(fromRaw<LauncherFileType>(QStringLiteral("spreadsheet")), LauncherFileType::spreadsheet);

    // No extension belongs to two types.
    QSet<QString> seen;
    // A shared extension would make its type ambiguous. The set spans all types, so a repeat
    // within one type fails as well.
    for (const auto type : LauncherFileTypes::allCases()) {
        for (const QString& extension : LauncherFileTypes::extensions(type)) {
            EXPECT_FALSE(seen.contains(extension)) << extension.toStdString();
            seen.insert(extension);
        }
    }
}

TEST(LauncherFileTypeTest, MetadataPredicates)
{
    // Even a single clause is bracketed, so the result can be joined to a name predicate with "&&"
    // whatever the number of extensions.
    EXPECT_EQ(LauncherFileTypes::metadataPredicate(LauncherFileType::pdf), "(kMDItemFSName == '*.pdf'c)");
    EXPECT_EQ(LauncherFileTypes::metadataPredicate(LauncherFileType::text),
              "(kMDItemFSName == '*.md'c || kMDItemFSName == '*.markdown'c || kMDItemFSName == '*.txt'c)");
}

TEST(LauncherFileTypeTest, PathExtensions)
{
    // Only the last dot of the last component counts, and a leading or final dot gives no
    // extension. A trailing slash is ignored, so "dir.app/" still yields "app".
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b.PDF", "PDF"},    {"/a/archive.tar.gz", "gz"},
        {"/a/.bashrc", ""},     {"/a.d/readme", ""},
        {"/a/b.", ""},          {"b.txt", "txt"},
        {"/a/dir.app/", "app"},
    };
    for (const auto& [path, extension] : cases) {
        EXPECT_EQ(LauncherFileTypes::pathExtension(QString::fromUtf8(path)), QString::fromUtf8(extension))
            << path;
    }
}

} // namespace
