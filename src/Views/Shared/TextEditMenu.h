#pragma once

#include "Models/AppLanguage.h"

class QAbstractSpinBox;
class QLineEdit;
class QMenu;
class SafePasteTextEdit;
class QWidget;

// A text field's context menu in the interface language, made from the program's own edit texts so
// that it reads right whatever translations Qt has loaded: Undo, Cut, Copy, Paste and Select All,
// each enabled as the field allows, acting on that field (its Paste is the program's own, whose
// text comes over on a worker). Whether there is something to paste is asked of the display
// server alone, never of the program holding the clipboard: Qt's own menus ask that program and
// wait on the main thread for its answer, for seconds when it does not give one.
namespace TextEditMenu {
QMenu* create(SafePasteTextEdit& field, AppLanguage language, QWidget* parent = nullptr);
// A line edit's, for Qt's line edits (and those inside spin boxes and combo boxes).
QMenu* create(QLineEdit& field, AppLanguage language, QWidget* parent = nullptr);
// A spin box's (a date or time edit's too): its line edit's entries, Select All taking the value
// alone, then Step Up and Step Down.
QMenu* create(QAbstractSpinBox& box, AppLanguage language);
} // namespace TextEditMenu
