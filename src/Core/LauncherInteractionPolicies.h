#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// Space in the launcher's search field: it moves through the results on an empty query or after a
// quick double space, and types a space otherwise. One value per search field, mutated in place.
struct SpaceNavigationPolicy {
    enum class Decision { moveSelection, moveSelectionRemovingTypedSpace, insertSpace };

    bool isSelectingCandidates = false;
    std::optional<double> lastInsertedSpaceTime; // seconds, event timestamps
    double doubleSpaceInterval = 0.55;

    Decision handleSpace(const QString& query, bool hasMarkedText, double timestamp);
    // Any key other than Return, Escape, keypad Enter and the arrows ends a selecting run.
    void reset();
};

// How the model's query is pushed into the field while an input-method composition is open.
namespace LauncherCompositionSyncPolicy {
enum class Action { replace, discardCompositionAndReplace, keep };
// markedStart < 0 means nothing is marked; positions are UTF-16 offsets.
Action action(const QString& fieldText, qsizetype markedStart, qsizetype markedLength,
              const QString& modelText);
} // namespace LauncherCompositionSyncPolicy

// Geometry of the launcher panel, in screen coordinates with y growing upwards (converted once at
// the window's edge).
namespace LauncherWindowPlacement {
QPointF clampedOrigin(const QRectF& frame, const QRectF& visibleFrame);
// Centre 8 % of the visible height above the middle, never closer to the top than
// min(5 % of the height, 48).
QRectF initialFrame(const QSizeF& contentSize, const QRectF& visibleFrame);
} // namespace LauncherWindowPlacement

// Which screen areas count as the launcher for outside-click dismissal: the panel, then each
// child window and each sheet, recursively.
struct LauncherWindowNode {
    QRectF frame;
    QList<LauncherWindowNode> childNodes;
    QList<LauncherWindowNode> sheetNodes;
};

namespace LauncherDismissalPolicy {
QList<QRectF> protectedFrames(const LauncherWindowNode& node);
} // namespace LauncherDismissalPolicy
