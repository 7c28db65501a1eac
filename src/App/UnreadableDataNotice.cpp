#include "App/UnreadableDataNotice.h"

#include "Models/TextTable.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>

namespace {

enum class UnreadableNoticeText { title, detail, keptAside, willBeKeptAside, leftInPlace, list, close };

constexpr TextEntry<UnreadableNoticeText> kUnreadableNoticeTexts[] = {
    {UnreadableNoticeText::title, "読み込めなかったデータがあります", "Some of your data could not be read"},
    {UnreadableNoticeText::detail,
     "次のファイルを読み込めなかったため、いまは初期設定の内容を使っています。元のファイルは消さずに残します"
     "。"
     "どこに残すかは、ファイルごとに書いてあります。",
     "The files below could not be read, so their defaults are used for now. The old files are not deleted: "
     "below each is where it is kept."},
    {UnreadableNoticeText::keptAside, "→ 同じフォルダに %1 として残しました。",
     "→ Kept aside in the same folder as %1."},
    {UnreadableNoticeText::willBeKeptAside,
     "→ 次に保存する前に、同じフォルダへ %1.unreadable-（日時） として残します。",
     "→ To be kept aside in the same folder as %1.unreadable-(date and time) before the next save."},
    {UnreadableNoticeText::leftInPlace, "→ 元の場所にそのまま残してあり、上書きすることはありません。",
     "→ Left where it is, as it is: it is never written over."},
    {UnreadableNoticeText::list, "読み込めなかったファイル", "Files that could not be read"},
    {UnreadableNoticeText::close, "OK", "OK"},
};

QString unreadableNoticeText(UnreadableNoticeText key, AppLanguage language,
                             const QStringList& arguments = {})
{
    return tableText(kUnreadableNoticeTexts, key, language, arguments);
}

} // namespace

AlertRequest unreadableDataAlert(AppLanguage language, const QList<UnreadableDataFiles::Entry>& files)
{
    QStringList lines;
    for (const UnreadableDataFiles::Entry& file : files) {
        QString where;
        if (file.keeping == UnreadableDataFiles::Keeping::inPlace) {
            where = unreadableNoticeText(UnreadableNoticeText::leftInPlace, language);
        } else if (file.keptAside.isEmpty()) {
            where = unreadableNoticeText(UnreadableNoticeText::willBeKeptAside, language,
                                         {QFileInfo(file.path).fileName()});
        } else {
            where = unreadableNoticeText(UnreadableNoticeText::keptAside, language,
                                         {QFileInfo(file.keptAside).fileName()});
        }
        lines.append(file.problem.text(language) + QLatin1Char('\n') + where);
    }
    AlertRequest request;
    request.style = AlertRequest::Style::warning;
    request.title = unreadableNoticeText(UnreadableNoticeText::title, language);
    request.detail = unreadableNoticeText(UnreadableNoticeText::detail, language);
    // However many files, the alert stays on the screen: the list scrolls, the button stays in view.
    request.scrollingText = lines.join(QStringLiteral("\n\n"));
    request.scrollingStyle = AlertRequest::ScrollingStyle::prose;
    request.scrollingWidth = 520;
    request.scrollingHeight = 520;
    request.scrollingName = unreadableNoticeText(UnreadableNoticeText::list, language);
    request.buttons = {unreadableNoticeText(UnreadableNoticeText::close, language)};
    request.activatesProgram = true;
    return request;
}

UnreadableDataNotice::UnreadableDataNotice(AlertPresenter& alerts, QStringList folders,
                                           std::function<AppLanguage()> language, QObject* parent)
    : QObject(parent), m_alerts(alerts), m_folders(std::move(folders)), m_language(std::move(language))
{
    // A moment after a report, so that the files one change finds unreadable share one alert.
    m_soon.setSingleShot(true);
    m_soon.setInterval(300);
    connect(&m_soon, &QTimer::timeout, this, &UnreadableDataNotice::tell);
    // Stores may report from worker threads: the alert is started on this object's thread.
    UnreadableDataFiles::shared().setListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_soon.start(); }, Qt::QueuedConnection);
    });
}

UnreadableDataNotice::~UnreadableDataNotice()
{
    UnreadableDataFiles::shared().setListener({});
}

void UnreadableDataNotice::start()
{
    m_started = true;
    tell();
}

void UnreadableDataNotice::tell()
{
    if (!m_started || m_showing) {
        return;
    }
    const QList<UnreadableDataFiles::Entry> files = UnreadableDataFiles::shared().takeUntold(m_folders);
    if (files.isEmpty()) {
        return;
    }
    const AlertRequest request = unreadableDataAlert(m_language(), files);
    QStringList names;
    for (const UnreadableDataFiles::Entry& file : files) {
        names.append(QFileInfo(file.path).fileName());
    }
    qInfo().noquote() << QStringLiteral("Quorlin: telling the user of unreadable data: %1")
                             .arg(names.join(QStringLiteral(", ")));
    // What is drawn, for the program's trace and its pictures: the alert once it is on screen.
    QTimer::singleShot(500, this, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        const auto* list = box->findChild<QTextEdit*>();
        qInfo().noquote() << QStringLiteral("Quorlin: alert drawn: %1 | %2 | %3")
                                 .arg(box->text(), box->informativeText(),
                                      list ? list->toPlainText() : QString());
        const QRect frame = box->frameGeometry();
        const QRect screen = box->screen() ? box->screen()->geometry() : QRect();
        qInfo().noquote() << QStringLiteral("Quorlin: alert frame %1x%2 at %3,%4 on a screen of %5x%6")
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .arg(screen.width())
                                 .arg(screen.height());
        const QString folder = qEnvironmentVariable("QUORLIN_LAUNCHER_PICTURES");
        if (!folder.isEmpty() && box->grab().save(QDir(folder).filePath(QStringLiteral("alert.png")))) {
            qInfo().noquote() << QStringLiteral("Quorlin: alert picture saved");
        }
    });
    m_showing = true;
    m_alerts.open(request, this, [this](int) {
        m_showing = false;
        // Found while the alert was open: told next, in one alert of their own.
        m_soon.start();
    });
}
