#pragma once

#include <cstddef>

// The program's heap in transparent huge pages, where the system gives them on request. A
// keystroke reads the launcher's search index and rows, spread over megabytes, mostly after other
// programs have run: with small pages nearly every page it touches first costs a walk of the page
// tables (dearer still in a virtual machine); with huge pages a few entries cover it all.
namespace HugePageHeap {
// The first call keeps large blocks in the heap instead of mappings of their own and grows the
// heap by tens of megabytes once (after that, each heap keeps one huge page of free room at its
// top, no more); each call advises the whole heap as it is then for
// huge pages: what is allocated in it afterwards lies in them (and the kernel merges the pages
// already used in the background). Returns the bytes advised: 0 where the system has huge pages
// off or the heap cannot be found. Call it first thing in main, before other threads start, and
// again once the heap has grown with a new application index.
std::size_t adviseHeap();
} // namespace HugePageHeap
