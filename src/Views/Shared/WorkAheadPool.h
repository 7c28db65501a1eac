#pragma once

class QThreadPool;

// The one worker thread on which the settings window makes ahead what a page will list (the rows
// of tens of thousands of sites or library services) and frees what no page took, one job at a time
// at a lowered priority, so that the window's own painting goes first.
QThreadPool& workAheadPool();
