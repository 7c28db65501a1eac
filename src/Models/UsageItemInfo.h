#pragma once

#include "Models/UsageItemKind.h"

#include <QHashFunctions>
#include <QString>

// How a resolved launcher item is drawn: an application's or a file's own icon (a path), an image
// file (a URL, for a website's icon), or one of the program's symbols.
struct UsageItemIcon {
    enum class Kind { file, image, symbol };
    Kind kind = Kind::symbol;
    QString value; // the path, the URL's text, or the symbol name

    static UsageItemIcon file(const QString& path) { return {Kind::file, path}; }
    static UsageItemIcon image(const QString& url) { return {Kind::image, url}; }
    static UsageItemIcon symbol(const QString& name) { return {Kind::symbol, name}; }

    bool operator==(const UsageItemIcon&) const = default;
};

inline size_t qHash(const UsageItemIcon& icon, size_t seed = 0)
{
    return qHashMulti(seed, int(icon.kind), icon.value);
}

// A candidate identifier turned into something a list can show.
struct UsageItemInfo {
    QString id; // the identifier as asked for
    UsageItemKind kind = UsageItemKind::application;
    QString title;
    UsageItemIcon icon;

    bool operator==(const UsageItemInfo&) const = default;
};
