#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One copied text in the clipboard list.
struct ClipboardItem {
    QUuid id;
    QString text;
    QDateTime capturedAt;
    std::optional<QString> sourceBundleIdentifier;

    bool operator==(const ClipboardItem&) const = default;
};
