/*
 * Saves three environment variables, points them into a temporary folder tree, and puts them back
 * when the object goes. Paths and file writes start from `home()`, so they stay inside that tree.
 */
#include "Support/TemporaryHome.h"

#include "Core/QuorlinPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QByteArray kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
}

TemporaryHome::TemporaryHome()
{
    for (const QByteArray& name : kVariables) {
        // The flag is kept because qgetenv gives an empty array both for an unset variable and for
        // one set to nothing.
        m_saved[name] = {qEnvironmentVariableIsSet(name.constData()), qgetenv(name.constData())};
    }
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("home/.local/share"));
    root.mkpath(QStringLiteral("home/.config"));
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
}

TemporaryHome::~TemporaryHome()
{
    for (const auto& [name, saved] : m_saved) {
        if (saved.first) {
            qputenv(name.constData(), saved.second);
        } else {
            qunsetenv(name.constData());
        }
    }
}

QString TemporaryHome::home() const
{
    return m_dir.path() + QStringLiteral("/home");
}

QString TemporaryHome::dataHome() const
{
    return home() + QStringLiteral("/.local/share");
}

QString TemporaryHome::configHome() const
{
    return home() + QStringLiteral("/.config");
}

QString TemporaryHome::dataFolder() const
{
    return QuorlinPaths::applicationSupportDirectory();
}

QString TemporaryHome::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString path = QDir(home()).filePath(relativePath);
    // Opening a file does not create its folders, so writing `a/b.txt` needs `a` made below the
    // home first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Marks the test failed without stopping it; the caller still gets the path.
        ADD_FAILURE() << "could not write " << path.toStdString();
        return path;
    }
    file.write(content);
    return path;
}

// A file that cannot be opened reads the same as an empty one.
QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}
