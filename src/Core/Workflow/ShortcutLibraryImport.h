#pragma once

#include "Models/AppLanguage.h"
#include "Models/CustomShortcutProfile.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <variant>

// Why a hot-key document was refused. The texts name the service (trimmed, except for a refused
// name, which is repeated as written) and the hot key.
struct ShortcutLibraryImportError {
    enum class Kind {
        invalidServiceName,
        invalidHotkeyCount,
        ambiguousTarget,
        invalidApplicationPath,
        invalidWebURL,
        invalidHotkey,
        invalidDelay,
        unsupportedFormat,
        invalidServiceCount,
        fileTooLarge,
    };
    Kind kind = Kind::unsupportedFormat;
    QString service;
    QString hotkey;

    bool operator==(const ShortcutLibraryImportError&) const = default;
    QString description(AppLanguage language) const;
};

struct ShortcutLibraryImportHotkey {
    QString name;
    QString shortcut;
    std::optional<QString> description;
    std::optional<double> waitAfter;
    bool operator==(const ShortcutLibraryImportHotkey&) const = default;
};

struct ShortcutLibraryImportService {
    QString name;
    std::optional<QString> applicationName;
    std::optional<QString> applicationPath;
    std::optional<QString> webURL;
    QList<ShortcutLibraryImportHotkey> hotkeys;
    bool operator==(const ShortcutLibraryImportService&) const = default;
};

// A hot-key document ("quorlin-hotkeys", version 1): many services with their hot keys, imported
// all or nothing.
struct ShortcutLibraryImportDocument {
    QString format;
    qint64 version = 0;
    QList<ShortcutLibraryImportService> services;

    bool operator==(const ShortcutLibraryImportDocument&) const = default;

    // The largest document read, in bytes.
    static constexpr qint64 maximumFileSize = 1'000'000;

    // Reads the JSON form; a syntax error, a missing required key or a wrong type throws
    // JsonReadError with the reader's own description.
    static ShortcutLibraryImportDocument decode(const QByteArray& bytes);
    QJsonObject encode() const;
    // The example users start from.
    static const ShortcutLibraryImportDocument& templateDocument();

    // One service per profile in document order, or the first rule broken. Changes nothing.
    std::variant<QList<CustomShortcutProfile>, ShortcutLibraryImportError> validatedProfiles() const;
};
