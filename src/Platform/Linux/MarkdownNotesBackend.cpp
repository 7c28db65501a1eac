#include "Platform/Linux/MarkdownNotesBackend.h"

#include "Core/Graphemes.h"
#include "Core/LocalizedStandardOrder.h"
#include "Platform/Linux/ExclusiveFileWriter.h"
#include "Platform/Linux/PathComponent.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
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

QString MarkdownNotesBackend::slug(const QString& title)
{
    QString slug;
    for (const QChar c : title) {
        if (c.isLetterOrNumber() || c.isMark()) {
            slug.append(c);
        } else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-'))) {
            slug.append(QLatin1Char('-'));
        }
    }
    slug = Graphemes::prefix(slug, 40);
    while (slug.endsWith(QLatin1Char('-'))) {
        slug.chop(1);
    }
    return slug.isEmpty() ? QStringLiteral("note") : slug;
}

std::optional<QString> MarkdownNotesBackend::createNote(const QString& accountName, const QString& folderName,
                                                        const QString& title, const QString& body)
{
    if (!PathComponent::isSafe(accountName)) {
        return QStringLiteral("アカウント名「%1」はフォルダ名に使えません。").arg(shown(accountName));
    }
    if (!PathComponent::isSafe(folderName)) {
        return QStringLiteral("フォルダ名「%1」は使えません。").arg(shown(folderName));
    }
    if (!QDir().mkpath(m_root)) {
        return QStringLiteral("メモのフォルダを作れませんでした（%1）。").arg(m_root);
    }
    // A link in the notes folder must not carry a note, nor a new folder, elsewhere: each level is
    // checked before anything is made in it.
    QString folder = m_root;
    for (const QString& part : {accountName, folderName}) {
        folder += QLatin1Char('/') + part;
        const QFileInfo info(folder);
        if (info.isSymLink() || info.exists()) {
            if (!PathComponent::isInside(folder, m_root)) {
                return QStringLiteral("メモのフォルダ「%1」がメモの保存場所の外を指しています。").arg(folder);
            }
            if (!info.isDir()) {
                return QStringLiteral("メモのフォルダを作れませんでした（%1）。").arg(folder);
            }
        } else if (!QDir().mkdir(folder)) {
            return QStringLiteral("メモのフォルダを作れませんでした（%1）。").arg(folder);
        }
    }
    if (!PathComponent::isInside(folder, m_root)) {
        return QStringLiteral("メモのフォルダ「%1」がメモの保存場所の外を指しています。").arg(folder);
    }
    const QString stem = m_clock().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss ")) + slug(title);
    const QByteArray bytes = body.toUtf8() + '\n';
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral(" %1").arg(n);
        const ExclusiveFileWriter::Outcome outcome =
            ExclusiveFileWriter::writeNew(folder + QLatin1Char('/') + name + QStringLiteral(".md"), bytes);
        switch (outcome.result) {
        case ExclusiveFileWriter::Result::written:
            return std::nullopt;
        case ExclusiveFileWriter::Result::failed:
            return QStringLiteral("メモを書き込めませんでした（%1）。").arg(outcome.error);
        case ExclusiveFileWriter::Result::nameTaken:
            break;
        }
    }
    return QStringLiteral("同じ時刻の同じ題名のメモが多すぎます。");
}

std::variant<QStringList, QString> MarkdownNotesBackend::accountNames()
{
    const QDir root(m_root);
    if (!root.exists()) {
        return QStringList();
    }
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::stable_sort(names.begin(), names.end(), LocalizedStandardOrder::lessThan);
    return names;
}
