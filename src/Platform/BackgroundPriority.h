#pragma once

// Background work that only prepares what can be made again (a list mirrored into another, titles
// put in order) runs at a lower priority than the interface: on a machine with two cores it then
// waits while the window answers, instead of taking the core the main thread needs. It still runs
// whenever a core is free. Writes of the user's data keep their priority: under load a lowered
// writer would leave a save off the disk for seconds.
namespace BackgroundPriority {
// Lowers the calling thread's priority (a nice value of 10), once per thread.
void lowerCurrentThread();
} // namespace BackgroundPriority
