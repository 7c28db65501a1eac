#pragma once

#include <QList>

// The first-run tutorial's moving pictures, each one cycle of timed changes. The views only play
// these lists back with a timer; what happens when is decided here, so it can be read and tested
// without waiting for a clock.
namespace TutorialTimeline {

// How a change is drawn: at once, or animated over a time.
struct Motion {
    enum class Kind { none, easeOut, easeIn, spring };
    Kind kind = Kind::none;
    double duration = 0; // seconds; a spring's response
    double damping = 1;  // a spring's damping fraction
    double delay = 0;    // seconds before the animation begins

    static Motion none() { return {}; }
    static Motion easeOut(double seconds) { return {Kind::easeOut, seconds, 1, 0}; }
    static Motion easeIn(double seconds) { return {Kind::easeIn, seconds, 1, 0}; }
    static Motion spring(double response, double damping, double delay = 0)
    {
        return {Kind::spring, response, damping, delay};
    }
    bool operator==(const Motion&) const = default;
};

// One change `at` seconds after its cycle began, to `state`.
template <typename State> struct Beat {
    double at = 0;
    State state;
    Motion motion;
};

template <typename State> struct Cycle {
    QList<Beat<State>> beats; // in time order
    double length = 0;        // the next cycle begins after this many seconds
};

// The key cap pressed and the little launcher bar dropping in beside it.
struct HotKeyState {
    bool pressed = false;
    bool showsBar = false;
    bool operator==(const HotKeyState&) const = default;
};
Cycle<HotKeyState> hotKeyCycle();
// What shows with animations off: the bar in place, the key at rest.
HotKeyState hotKeyStill();

// A query typed (or pasted) into the search field, then rows rising one after another.
struct LauncherState {
    int typed = 0;        // characters of the query shown
    int shownResults = 0; // rows shown, from the top
    bool operator==(const LauncherState&) const = default;
};
// `queryLength` in user-perceived characters.
Cycle<LauncherState> launcherCycle(int queryLength, bool isPasted, int rows);
LauncherState launcherStill(int queryLength, int rows);

// The file and folder chips switched off and on again. With animations off nothing moves.
struct FilterState {
    bool fileKindsShown = true;
    bool operator==(const FilterState&) const = default;
};
Cycle<FilterState> filterCycle();

// A command's steps ticked off one by one.
struct CommandState {
    int done = 0;
    bool operator==(const CommandState&) const = default;
};
Cycle<CommandState> commandCycle(int steps);
CommandState commandStill(int steps);

// The closing badge springs in once, shortly after it is shown.
Motion readyBadgeMotion();

} // namespace TutorialTimeline
