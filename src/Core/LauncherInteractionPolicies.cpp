/*
 * Decides what a space key press does, whether a model's text replaces a field's uncommitted
 * composition, where the panel opens and which frames belong to it. Only the space policy keeps
 * state between calls: handleSpace starts a selecting run or remembers when a space was typed, and
 * reset clears both. The other functions depend on their arguments alone.
 */
#include "Core/LauncherInteractionPolicies.h"

#include <algorithm>

SpaceNavigationPolicy::Decision SpaceNavigationPolicy::handleSpace(const QString& query, bool hasMarkedText,
                                                                   double timestamp)
{
    // Tested first, so a space typed during composition changes neither the run nor the remembered
    // time.
    if (hasMarkedText) {
        return Decision::insertSpace;
    }
    if (isSelectingCandidates) {
        return Decision::moveSelection;
    }
    if (query.isEmpty()) {
        isSelectingCandidates = true;
        lastInsertedSpaceTime.reset();
        return Decision::moveSelection;
    }
    // Inclusive, with room for the rounding of event timestamps.
    if (lastInsertedSpaceTime && timestamp - *lastInsertedSpaceTime <= doubleSpaceInterval + 1e-9 &&
        query.back().isSpace()) {
        // With the default interval, spaces at 10.0 and 10.5 on "ab" arrive here with the query
        // "ab "; its trailing blank is the typed space to remove.
        isSelectingCandidates = true;
        lastInsertedSpaceTime.reset();
        return Decision::moveSelectionRemovingTypedSpace;
    }
    // A second space that comes too late also lands here and can start a new pair.
    lastInsertedSpaceTime = timestamp;
    return Decision::insertSpace;
}

void SpaceNavigationPolicy::reset()
{
    isSelectingCandidates = false;
    lastInsertedSpaceTime.reset();
}

namespace LauncherCompositionSyncPolicy {

Action action(const QString& fieldText, qsizetype markedStart, qsizetype markedLength,
              const QString& modelText)
{
    if (fieldText == modelText) {
        return Action::keep;
    }
    if (markedStart < 0 || markedLength < 1 || markedStart + markedLength > fieldText.size()) {
        return Action::replace;
    }
    // Field "abかな" with two units marked at 2 leaves "ab"; if the model holds "ab", only
    // uncommitted text differs and the composition goes on undisturbed.
    QString committed = fieldText;
    committed.remove(markedStart, markedLength);
    return committed == modelText ? Action::keep : Action::discardCompositionAndReplace;
}

} // namespace LauncherCompositionSyncPolicy

namespace LauncherWindowPlacement {

QPointF clampedOrigin(const QRectF& frame, const QRectF& visible)
{
    // QRectF's right()/bottom() are x + width and y + height: the max edges in y-up terms.
    const double x =
        std::min(std::max(frame.x(), visible.x()), std::max(visible.x(), visible.right() - frame.width()));
    // The inner max covers a frame taller than the visible area: for height 800 in 0 to 600 the
    // upper bound becomes 0, not -200, so the lower edge wins.
    const double y =
        std::min(std::max(frame.y(), visible.y()), std::max(visible.y(), visible.bottom() - frame.height()));
    return {x, y};
}

QRectF initialFrame(const QSizeF& size, const QRectF& visible)
{
    const double midY = visible.y() + visible.height() / 2;
    // For a visible height of 1000 from 0 and a panel of 400, the top is 500 + 80 + 200 = 780,
    // below the limit of 952, and the origin's y is 380.
    const double desiredTop = midY + 0.08 * visible.height() + size.height() / 2;
    const double topLimit = visible.bottom() - std::min(0.05 * visible.height(), 48.0);
    const double top = std::min(desiredTop, topLimit);
    const QRectF frame(visible.x() + visible.width() / 2 - size.width() / 2, top - size.height(),
                       size.width(), size.height());
    return QRectF(clampedOrigin(frame, visible), size);
}

} // namespace LauncherWindowPlacement

namespace LauncherDismissalPolicy {

QList<QRectF> protectedFrames(const LauncherWindowNode& node)
{
    QList<QRectF> frames{node.frame};
    for (const auto* nodes : {&node.childNodes, &node.sheetNodes}) {
        for (const LauncherWindowNode& child : *nodes) {
            frames += protectedFrames(child);
        }
    }
    return frames;
}

} // namespace LauncherDismissalPolicy
