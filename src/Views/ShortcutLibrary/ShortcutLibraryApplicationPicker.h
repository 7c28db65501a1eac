#pragma once

#include "Core/IndexedApplication.h"
#include "Models/AppLanguage.h"

#include <QList>

#include <optional>

class QWidget;

// A small dialog that picks one installed application by name; absent when cancelled.
namespace ShortcutLibraryApplicationPicker {

std::optional<IndexedApplication> pick(QWidget* parent, const QList<IndexedApplication>& applications,
                                       AppLanguage language);

} // namespace ShortcutLibraryApplicationPicker
