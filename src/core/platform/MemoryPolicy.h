#pragma once

namespace tarvo {

// Large blocks (a map picture) go straight back to the system when freed, so that
// switching between pictures of different sizes leaves no free heap resident behind.
void ReturnLargeBlocksToTheSystem();

// Grows the heap once, at start-up, by what a log of some ten thousand QSOs takes, and
// keeps it: the first log opened or imported then finds its memory ready instead of
// faulting in thousands of fresh pages.
void GrowHeapForLogs();

} // namespace tarvo
