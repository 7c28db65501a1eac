/*
 * Checks that a registered address can be opened as a web page and supplies the built-in list of
 * sites. The check works on a copy of the stored text and leaves the website itself untouched. The
 * built-in list is assembled on first use and then shared by reference for the rest of the
 * process.
 */
#include "Models/RegisteredWebsite.h"

std::optional<QUrl> RegisteredWebsite::normalizedURL() const
{
    // Strict parsing rejects malformed text instead of repairing it. Text that is blank after
    // trimming gives an empty URL, which counts as invalid below.
    const QUrl url(urlString.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

namespace DefaultWebsites {

const QList<RegisteredWebsite>& values()
{
    // The lambda runs once, when the static is initialised, which C++ makes thread-safe. Building
    // the list on each call would give the sites new ids every time.
    static const QList<RegisteredWebsite> websites = [] {
        struct Entry {
            const char* name;
            QStringList aliases;
            const char* address;
        };
        const Entry entries[] = {
            {"Google ドキュメント",
             {"Google Docs", "Docs", "ドキュメント"},
             "https://docs.google.com/document/"},
            {"Google スプレッドシート",
             {"Google Sheets", "Sheets", "スプレッドシート"},
             "https://docs.google.com/spreadsheets/"},
            {"Google スライド",
             {"Google Slides", "Slides", "スライド"},
             "https://docs.google.com/presentation/"},
            {"Google ドライブ", {"Google Drive", "Drive", "ドライブ"}, "https://drive.google.com/"},
            {"Google カレンダー",
             {"Google Calendar", "Calendar", "カレンダー"},
             "https://calendar.google.com/"},
            {"Google Chat", {"Google チャット", "Chat"}, "https://chat.google.com/"},
            {"Gmail", {"Google Mail", "メール"}, "https://mail.google.com/"},
            {"Notion", {"ノーション"}, "https://www.notion.so/"},
            {"Canva", {"キャンバ"}, "https://www.canva.com/"},
            {"ChatGPT", {"GPT", "チャットGPT"}, "https://chatgpt.com/"},
            {"Claude", {"クロード", "Claude AI"}, "https://claude.ai/"},
            {"Figma", {"フィグマ"}, "https://www.figma.com/files/"},
            {"Slack", {"スラック"}, "https://app.slack.com/"},
            {"Microsoft 365", {"Office", "Microsoft Office"}, "https://www.office.com/"},
        };
        QList<RegisteredWebsite> list;
        for (const Entry& entry : entries) {
            RegisteredWebsite website;
            website.id = QUuid::createUuid();
            website.name = QString::fromUtf8(entry.name);
            website.urlString = QString::fromUtf8(entry.address);
            website.aliases = entry.aliases;
            list.append(website);
        }
        return list;
    }();
    return websites;
}

} // namespace DefaultWebsites
