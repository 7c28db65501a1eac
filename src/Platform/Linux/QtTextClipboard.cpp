#include "Platform/Linux/QtTextClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

bool write(QMimeData* data, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data); // the clipboard owns it from here on
    return clipboard->text() == text;
}

} // namespace

bool QtTextClipboard::writeText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return write(data, text);
}

bool QtTextClipboard::writeConcealedText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    // What clipboard history tools honour: empty transient and concealed markers and the
    // password-manager hint, so text pasted on the user's behalf stays out of their history.
    data->setData(QStringLiteral("org.nspasteboard.TransientType"), {});
    data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), {});
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return write(data, text);
}

QString QtTextClipboard::text() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}
