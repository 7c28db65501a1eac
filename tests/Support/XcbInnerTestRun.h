#pragma once

#include <QString>

// Runs this test program again on Qt's xcb platform against `display` (a private X server), with
// only the tests `filter` names: for tests that need Qt's own X connection while the rest run off
// screen. The inner tests are disabled ones, so they run only when asked for this way.
struct XcbInnerTestRun {
    bool finished = false; // within the time given
    int exitCode = -1;
    QString output; // standard output and error together

    // Whether the run finished, passed and ran exactly one test.
    bool passedOne() const;
};

XcbInnerTestRun runInnerTestOnXcb(const QString& display, const QString& filter, int timeoutMs);
