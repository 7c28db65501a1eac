/*
 * Builds the timed states that the tutorial animations play: each cycle is a list of beats (start
 * time, state, motion) and a total length in seconds. The launcher and command cycles compute
 * their times with a running clock, so changing one step moves everything after it. The still
 * functions give one fixed state for the same scenes.
 */
#include "Core/TutorialTimeline.h"

#include <algorithm>

namespace TutorialTimeline {

Cycle<HotKeyState> hotKeyCycle()
{
    Cycle<HotKeyState> cycle;
    cycle.beats = {
        {0.0, {true, false}, Motion::easeOut(0.12)},
        // Released with a bounce while the bar starts dropping in 0.08 s later.
        {0.16, {false, false}, Motion::spring(0.3, 0.6)},
        {0.16, {false, true}, Motion::spring(0.45, 0.8, 0.08)},
        {2.56, {false, false}, Motion::easeIn(0.25)},
    };
    // Leaves 0.7 s after the last beat, of which its easing takes 0.25 s.
    cycle.length = 3.26;
    return cycle;
}

HotKeyState hotKeyStill()
{
    return {false, true};
}

// Negative counts become 0. For three typed characters and two rows, the characters come at 0.45,
// 0.71 and 0.97, the rows at 1.23 and 1.37, the clearing at 4.51, and the length is 4.86.
Cycle<LauncherState> launcherCycle(int queryLength, bool isPasted, int rows)
{
    queryLength = std::max(0, queryLength);
    rows = std::max(0, rows);
    Cycle<LauncherState> cycle;
    cycle.beats.append({0.0, {0, 0}, Motion::none()});
    double t = 0.45;
    if (isPasted) {
        // Pasted text appears whole in one beat, so its length does not delay the rows.
        cycle.beats.append({t, {queryLength, 0}, Motion::none()});
        t += 0.35;
    } else {
        for (int n = 1; n <= queryLength; ++n) {
            cycle.beats.append({t, {n, 0}, Motion::none()});
            t += 0.26;
        }
    }
    for (int n = 1; n <= rows; ++n) {
        cycle.beats.append({t, {queryLength, n}, Motion::spring(0.38, 0.82)});
        t += 0.14;
    }
    t += 3.0;
    cycle.beats.append({t, {queryLength, 0}, Motion::easeIn(0.25)});
    cycle.length = t + 0.35;
    return cycle;
}

LauncherState launcherStill(int queryLength, int rows)
{
    return {std::max(0, queryLength), std::max(0, rows)};
}

Cycle<FilterState> filterCycle()
{
    Cycle<FilterState> cycle;
    cycle.beats = {
        {1.8, {false}, Motion::spring(0.4, 0.85)},
        {4.0, {true}, Motion::spring(0.4, 0.85)},
    };
    // Equals the time of the second beat, so the two belong together.
    cycle.length = 4.0;
    return cycle;
}

Cycle<CommandState> commandCycle(int steps)
{
    steps = std::max(0, steps);
    Cycle<CommandState> cycle;
    cycle.beats.append({0.0, {0}, Motion::none()});
    double t = 0.7;
    for (int n = 1; n <= steps; ++n) {
        cycle.beats.append({t, {n}, Motion::spring(0.3, 0.55)});
        t += 0.65;
    }
    // The clock already stands 0.65 s past the last step: three steps end with a beat at 2.0 and a
    // length of 4.65.
    cycle.length = t + 2.0;
    return cycle;
}

CommandState commandStill(int steps)
{
    return {std::max(0, steps)};
}

Motion readyBadgeMotion()
{
    return Motion::spring(0.5, 0.55, 0.15);
}

} // namespace TutorialTimeline
