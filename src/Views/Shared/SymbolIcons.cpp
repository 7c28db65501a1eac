#include "Views/Shared/SymbolIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace {

const QHash<QString, QStringList>& themeTable()
{
    static const QHash<QString, QStringList> table{
        {QStringLiteral("globe"), {QStringLiteral("applications-internet"), QStringLiteral("web-browser")}},
        {QStringLiteral("app.fill"), {QStringLiteral("application-x-executable")}},
        {QStringLiteral("arrow.up.forward.app.fill"), {QStringLiteral("application-x-executable")}},
        {QStringLiteral("folder.fill"), {QStringLiteral("folder")}},
        {QStringLiteral("folder"), {QStringLiteral("folder")}},
        {QStringLiteral("doc.fill"), {QStringLiteral("text-x-generic")}},
        {QStringLiteral("doc"), {QStringLiteral("text-x-generic")}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find"), QStringLiteral("system-search")}},
        {QStringLiteral("gearshape"),
         {QStringLiteral("preferences-system"), QStringLiteral("emblem-system")}},
        {QStringLiteral("note.text"),
         {QStringLiteral("accessories-text-editor"), QStringLiteral("text-x-generic")}},
        {QStringLiteral("calendar"),
         {QStringLiteral("x-office-calendar"), QStringLiteral("office-calendar")}},
        {QStringLiteral("calendar.badge.plus"), {QStringLiteral("appointment-new")}},
        {QStringLiteral("doc.on.doc"), {QStringLiteral("edit-copy")}},
        {QStringLiteral("doc.on.clipboard"), {QStringLiteral("edit-paste")}},
        {QStringLiteral("xmark.circle.fill"), {QStringLiteral("edit-clear")}},
        {QStringLiteral("xmark"), {QStringLiteral("window-close")}},
        {QStringLiteral("keyboard"), {QStringLiteral("input-keyboard")}},
        {QStringLiteral("clock"), {QStringLiteral("alarm-symbolic"), QStringLiteral("appointment-soon")}},
        {QStringLiteral("terminal"), {QStringLiteral("utilities-terminal")}},
        {QStringLiteral("apple.terminal"), {QStringLiteral("utilities-terminal")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash")}},
        {QStringLiteral("info.circle"), {QStringLiteral("dialog-information")}},
        {QStringLiteral("exclamationmark.triangle.fill"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("questionmark.circle"),
         {QStringLiteral("help-about"), QStringLiteral("help-browser")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh")}},
        {QStringLiteral("square.and.arrow.up"),
         {QStringLiteral("document-export"), QStringLiteral("document-save-as")}},
        {QStringLiteral("square.and.arrow.down"),
         {QStringLiteral("document-import"), QStringLiteral("document-open")}},
        {QStringLiteral("lock.fill"), {QStringLiteral("changes-prevent")}},
        {QStringLiteral("chart.bar"), {QStringLiteral("utilities-system-monitor")}},
        {QStringLiteral("lock"), {QStringLiteral("changes-prevent")}},
        {QStringLiteral("sum"), {QStringLiteral("accessories-calculator")}},
        {QStringLiteral("square.stack"), {QStringLiteral("view-app-grid"), QStringLiteral("view-grid")}},
        {QStringLiteral("text.bubble"), {QStringLiteral("mail-message"), QStringLiteral("text-x-generic")}},
    };
    return table;
}

QString bundledPath(const QString& symbolName)
{
    return QStringLiteral(":/icons/symbols/") + symbolName + QStringLiteral(".svg");
}

QPixmap tintedPixmap(const QString& path, const QColor& color, int size)
{
    QSvgRenderer renderer(path);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace

namespace SymbolIcons {

QStringList themeNames(const QString& symbolName)
{
    return themeTable().value(symbolName);
}

bool hasBundled(const QString& symbolName)
{
    return QFile::exists(bundledPath(symbolName));
}

static QIcon bundledIcon(const QString& symbolName, const QColor& requested)
{
    const QColor color = requested.isValid() ? requested : QGuiApplication::palette().color(QPalette::Text);
    const QString path =
        hasBundled(symbolName) ? bundledPath(symbolName) : bundledPath(QStringLiteral("circle.dashed"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(tintedPixmap(path, color, size));
    }
    return icon;
}

QIcon icon(const QString& symbolName, const QColor& requested)
{
    for (const QString& name : themeNames(symbolName)) {
        if (QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return bundledIcon(symbolName, requested);
}

QIcon tinted(const QString& symbolName, const QColor& color)
{
    // Rows draw their symbols on every paint; each symbol and colour is rendered once.
    static QHash<QString, QIcon> cache;
    const QString key = symbolName + QLatin1Char('#') + QString::number(color.rgba(), 16);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return *found;
    }
    const QIcon result = hasBundled(symbolName) ? bundledIcon(symbolName, color) : icon(symbolName, color);
    cache.insert(key, result);
    return result;
}

} // namespace SymbolIcons
