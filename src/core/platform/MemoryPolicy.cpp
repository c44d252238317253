#include "platform/MemoryPolicy.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace tarvo {

namespace {

constexpr std::size_t LargeBlock = 256 * 1024;
// A 10 000-QSO log and the tables built from it take about 16 MB of small blocks.
constexpr std::size_t HeapForLogs = 32 * 1024 * 1024;
constexpr std::size_t GrowthStep = 64 * 1024; // well under LargeBlock: from the heap
// Free heap at its top beyond this goes back to the system; the grown heap stays.
constexpr std::size_t KeptFreeHeap = 2 * HeapForLogs;

} // namespace

void ReturnLargeBlocksToTheSystem() {
    // A fixed threshold also stops glibc from raising it after each freed picture, which
    // would move the next picture onto the heap, where it stays once freed.
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
}

void GrowHeapForLogs() {
    mallopt(M_TRIM_THRESHOLD, KeptFreeHeap);
    std::vector<void*> blocks;
    blocks.reserve(HeapForLogs / GrowthStep);
    for (std::size_t grown = 0; grown < HeapForLogs; grown += GrowthStep) {
        void* block = std::malloc(GrowthStep);
        if (block == nullptr)
            break;
        // Touched, so that its pages are faulted in now.
        std::memset(block, 0, GrowthStep);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
}

} // namespace tarvo
