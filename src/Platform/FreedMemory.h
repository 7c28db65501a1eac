#pragma once

#include <chrono>

// Memory the program has freed, given back to the system. The C library keeps what is freed inside
// its heaps resident, ready for the next allocation, and gives back only a heap's free top: after
// work over tens of thousands of sites (a list parsed, encoded and written, mirrored into the
// shortcut library, a page's rows built), the freed pages between live blocks stayed, and the
// process held hundreds of megabytes more than it used, more after each edit on another thread.
namespace FreedMemory {
// Gives the free pages of every heap back to the system on a thread of its own, once no further
// request has come for a moment, so that a run of changes (an import's batches) costs one pass.
// Returns at once; callable from any thread.
void giveBackSoon();
// Runs `after` on that thread after each pass (the heap's end may have moved): set once, at start.
void setAfterGivingBack(void (*after)());
// Waits until every request made before the call has been served. For tests.
void waitUntilGivenBack();
// How long the requests must pause before a pass (2 s unless set). For tests, which wait less.
void setQuietTime(std::chrono::milliseconds quiet);
} // namespace FreedMemory
