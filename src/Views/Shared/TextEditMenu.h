#pragma once

#include "Models/AppLanguage.h"

class QMenu;
class SafePasteTextEdit;
class QWidget;

// A text field's context menu in the interface language, made from the program's own edit texts so
// that it reads right whatever translations Qt has loaded: Undo, Cut, Copy, Paste and Select All,
// each enabled as the field allows, acting on that field (its Paste is the field's own safe one).
namespace TextEditMenu {
QMenu* create(SafePasteTextEdit& field, AppLanguage language, QWidget* parent = nullptr);
}
