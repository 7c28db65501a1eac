/*
 * Writes each note as a new UTF-8 file two folder levels below a root, and lists the folders of
 * the first level as account names. `createNote` refuses unusable names first, then makes or
 * checks the folders from the root down, and only then builds a file name from the clock and
 * `slug`. Nothing is remembered between calls but the root and the clock, so the file system alone
 * decides which names are taken.
 */
#include "Platform/Linux/MarkdownNotesBackend.h"

#include "Core/Graphemes.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/WebAddressRule.h"
#include "Models/FileProblem.h"
#include "Platform/Linux/ExclusiveFileWriter.h"
#include "Platform/Linux/PathComponent.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// For messages only: a NUL would be invisible there, so it is spelled as a backslash and a zero.
QString shown(const QString& name)
{
    QString text = name;
    text.replace(QChar(0), QStringLiteral("\\0"));
    return text;
}
} // namespace

MarkdownNotesBackend::MarkdownNotesBackend(QString root, Clock clock)
    : m_root(std::move(root)), m_clock(std::move(clock))
{}

// "Weekly plan: A/B!" becomes "Weekly-plan-A-B": a "-" is added only after a kept character, so
// none leads and runs merge. A title with nothing to keep gives "note", so the result is never
// empty.
QString MarkdownNotesBackend::slug(const QString& title)
{
    // A file name is listed everywhere: no user or password of an address goes into it, whatever
    // title a caller gives.
    QString slug;
    for (const QChar c : WebAddressRule::withoutUserInfo(title)) {
        // Combining marks stay with their letter, so an accent stored as a separate character is
        // not turned into "-".
        if (c.isLetterOrNumber() || c.isMark()) {
            slug.append(c);
        } else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-'))) {
            slug.append(QLatin1Char('-'));
        }
    }
    // Cut before trimming, since the cut itself can leave a "-" at the end.
    slug = Graphemes::prefix(slug, 40);
    while (slug.endsWith(QLatin1Char('-'))) {
        slug.chop(1);
    }
    return slug.isEmpty() ? QStringLiteral("note") : slug;
}

std::optional<FailureReason> MarkdownNotesBackend::createNote(const QString& accountName,
                                                              const QString& folderName, const QString& title,
                                                              const QString& body)
{
    // Both names are checked before the disk is touched, so a refused name leaves no folder
    // behind.
    if (!PathComponent::isSafe(accountName)) {
        return FailureTexts::reason(FailureText::notesAccountNameUnusable, {shown(accountName)});
    }
    if (!PathComponent::isSafe(folderName)) {
        return FailureTexts::reason(FailureText::notesFolderNameUnusable, {shown(folderName)});
    }
    if (!QDir().mkpath(m_root)) {
        return FailureTexts::reason(FailureText::notesFolderNotCreated, {m_root});
    }
    // A link in the notes folder must not carry a note, nor a new folder, elsewhere: each level is
    // checked before anything is made in it.
    QString folder = m_root;
    for (const QString& part : {accountName, folderName}) {
        folder += QLatin1Char('/') + part;
        const QFileInfo info(folder);
        // `exists` follows links and is false for a dangling one; `isSymLink` still sends that to
        // the inside check instead of to `mkdir`.
        if (info.isSymLink() || info.exists()) {
            if (!PathComponent::isInside(folder, m_root)) {
                return FailureTexts::reason(FailureText::notesFolderOutside, {folder});
            }
            if (!info.isDir()) {
                return FailureTexts::reason(FailureText::notesFolderNotCreated, {folder});
            }
        } else if (!QDir().mkdir(folder)) {
            return FailureTexts::reason(FailureText::notesFolderNotCreated, {folder});
        }
    }
    // Covers a last folder that was only just made, which the loop did not check.
    if (!PathComponent::isInside(folder, m_root)) {
        return FailureTexts::reason(FailureText::notesFolderOutside, {folder});
    }
    const QString stem = m_clock().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss ")) + slug(title);
    const QByteArray bytes = body.toUtf8() + '\n';
    // A second note with the same second and title gets " 2" before ".md", then " 3", up to "
    // 1000".
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral(" %1").arg(n);
        const ExclusiveFileWriter::Outcome outcome =
            ExclusiveFileWriter::writeNew(folder + QLatin1Char('/') + name + QStringLiteral(".md"), bytes);
        switch (outcome.result) {
        case ExclusiveFileWriter::Result::written:
            return std::nullopt;
        case ExclusiveFileWriter::Result::failed:
            return FailureTexts::reason(
                FailureText::notesNotWritten,
                {FailureReason(FileProblem::systemReason(outcome.code, AppLanguage::japanese),
                               FileProblem::systemReason(outcome.code, AppLanguage::english))});
        case ExclusiveFileWriter::Result::nameTaken:
            // Leaves only the switch; the loop goes on to the next number.
            break;
        }
    }
    return FailureTexts::reason(FailureText::notesTooManySameTitle);
}

std::variant<QStringList, QString> MarkdownNotesBackend::accountNames()
{
    const QDir root(m_root);
    // A root not made yet means no notes so far, which is an empty list and not an error.
    if (!root.exists()) {
        return QStringList();
    }
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::stable_sort(names.begin(), names.end(), LocalizedStandardOrder::lessThan);
    return names;
}
