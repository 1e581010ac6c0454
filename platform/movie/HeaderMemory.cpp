#include "platform/movie/HeaderMemory.h"

#include <array>
#include <mutex>
#include <utility>

namespace {

// The memory of the largest headers used lately, kept once their documents
// let go of them for the next headers that fit: a batch run reads header
// after header, and reads each new header back after its save, and memory
// fresh from the system costs a page fault for every page of a header of
// several MB. No more than this much is kept of each.
constexpr size_t kLargestKeptHeader = 64 << 20;

struct SpareHeaderMemory
{
    std::mutex mutex;
    // The header read and the one read back after a save.
    std::array<std::pair<uint8_t *, size_t>, 2> blocks{};
};

// Never destroyed: documents may let go of their headers at exit.
SpareHeaderMemory &Spare()
{
    static SpareHeaderMemory *spare = new SpareHeaderMemory;
    return *spare;
}

}

std::shared_ptr<uint8_t[]> HeaderMemory(size_t size)
{
    SpareHeaderMemory &spare = Spare();
    uint8_t *block = nullptr;
    size_t capacity = size;
    {
        const std::lock_guard lock(spare.mutex);
        // The smallest that fits, and not one that a header would leave
        // mostly unused.
        std::pair<uint8_t *, size_t> *fits = nullptr;
        for (auto &kept : spare.blocks)
            if (kept.first && kept.second >= size && kept.second / 2 <= size && (!fits || kept.second < fits->second))
                fits = &kept;
        if (fits) {
            block = std::exchange(fits->first, nullptr);
            capacity = std::exchange(fits->second, 0);
        }
    }
    if (!block)
        block = new uint8_t[size];
    return std::shared_ptr<uint8_t[]>(block, [capacity](uint8_t *released) {
        uint8_t *freed = released;
        if (capacity <= kLargestKeptHeader) {
            SpareHeaderMemory &spare = Spare();
            const std::lock_guard lock(spare.mutex);
            // In place of no block, or of the smallest one kept.
            auto *smallest = &spare.blocks[0];
            for (auto &kept : spare.blocks)
                if (!kept.first || (smallest->first && kept.second < smallest->second))
                    smallest = &kept;
            if (!smallest->first || smallest->second < capacity) {
                freed = std::exchange(smallest->first, released);
                smallest->second = capacity;
            }
        }
        delete[] freed;
    });
}
