#pragma once

#include <QString>

#include <optional>

// Starting Quorlin when the user logs in, as an XDG autostart entry
// ("~/.config/autostart/app.quorlin.launcher.desktop").
namespace LaunchAtLoginService {

enum class State { enabled, requiresApproval, disabled };

QString autostartEntryPath();
// enabled when the entry exists and is not hidden; the desktop never asks for approval here.
State state();
// Writes or removes the entry; the error's text when that fails.
std::optional<QString> setEnabled(bool enabled, const QString& programPath);
// The Exec line for a program path, quoted by the desktop-entry rules so that spaces and
// reserved characters stay part of the path.
QString execLine(const QString& programPath);

} // namespace LaunchAtLoginService
