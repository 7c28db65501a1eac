/*
 * Counts how often a fake desktop is asked for its applications, to check that nested passes share
 * one listing until the outermost ends or a quit or terminate goes through the wrapper.
 */
#include "Services/SearchPassRunningApplications.h"
#include "Support/FakeRunningApplications.h"

#include <gtest/gtest.h>

namespace {

RunningApplication runningApplication(qint32 processId)
{
    RunningApplication app;
    app.processId = processId;
    return app;
}

TEST(SearchPassRunningApplicationsTest, APassListsOnceUntilItEndsOrSomethingIsQuit)
{
    auto desktop = std::make_shared<FakeRunningApplications>();
    desktop->applications = {runningApplication(7)};
    SearchPassRunningApplications running(desktop);

    // Outside a pass every listing asks the desktop.
    running.runningApplications();
    running.runningApplications();
    EXPECT_EQ(desktop->listings, 2);

    {
        SearchPassRunningApplications::Pass pass(running);
        EXPECT_EQ(running.runningApplications().size(), 1);
        // The desktop now has two applications, so a size of 1 below can only come from the
        // listing taken before this append.
        desktop->applications.append(runningApplication(8));
        {
            SearchPassRunningApplications::Pass inner(running);
            EXPECT_EQ(running.runningApplications().size(), 1);
        }
        // The inner pass ending keeps the outer one's listing.
        EXPECT_EQ(running.runningApplications().size(), 1);
        EXPECT_EQ(desktop->listings, 3);

        // Quitting changes what runs: the next listing asks again.
        running.requestQuit(7);
        // Application 7 still counts, as the request leaves the fake's list unchanged; 8 shows the
        // listing is fresh.
        EXPECT_EQ(running.runningApplications().size(), 2);
        running.terminate(runningApplication(8), 15);
        running.runningApplications();
        // Listing 4 followed requestQuit and listing 5 followed terminate.
        EXPECT_EQ(desktop->listings, 5);
        EXPECT_EQ(desktop->quitRequests, QList<qint32>{7});
    }
    running.runningApplications();
    EXPECT_EQ(desktop->listings, 6);
}

} // namespace
