#pragma once

#include "Core/IndexedApplication.h"
#include "Models/AppLanguage.h"

#include <QList>

#include <functional>

class QWidget;

// A small dialog, a box of `parent`'s window, that picks one installed application by name;
// `picked` runs with the chosen one (never when cancelled or once `parent` is gone).
namespace ShortcutLibraryApplicationPicker {

void pick(QWidget* parent, const QList<IndexedApplication>& applications, AppLanguage language,
          std::function<void(const IndexedApplication&)> picked);

} // namespace ShortcutLibraryApplicationPicker
