#pragma once

// Background work (a list written to its file, mirrored into another, titles put in order) runs at
// a lower priority than the interface: on a machine with two cores, a save that encodes tens of
// thousands of sites then waits while the window answers, instead of taking the core the main
// thread needs. It still runs whenever a core is free, so no write waits for an idle machine.
namespace BackgroundPriority {
// Lowers the calling thread's priority (a nice value of 10), once per thread.
void lowerCurrentThread();
} // namespace BackgroundPriority
