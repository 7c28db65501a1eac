#pragma once

#include "Models/AppLanguage.h"

#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class SettingsSaveBar;

// The pieces the application and website editors share: the scrolling column of groups, the title
// beside the icon and the save bar.
namespace SiteEditorParts {

struct ScrollingColumn {
    QScrollArea* scroll;
    QWidget* content; // the parent for the column's widgets
    QVBoxLayout* column;
};

// A scrolling column at most `maxWidth` wide, kept at the left, added to `outer` to take its height.
ScrollingColumn scrollingColumn(QVBoxLayout* outer, int maxWidth, QWidget* parent);
// The selected item's name at the top of the editor: large semibold plain text.
QLabel* title(const QString& objectName, QWidget* parent);
// The save bar at the foot of the editor (Return saves), named "<prefix>-save-bar" with its
// button "<prefix>-save".
SettingsSaveBar* saveBar(const QString& prefix, AppLanguage language, QWidget* parent);

} // namespace SiteEditorParts
