#include "platform/movie/InPlaceSaver.h"

#include "platform/movie/MovieError.h"

#include <array>

namespace {

std::array<uint8_t, 4> BigEndian(uint32_t value)
{
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

void Undo(const SavePlan &plan, MovieFileWriter &writer)
{
    try {
        constexpr std::array<uint8_t, 4> kMoov = {'m', 'o', 'o', 'v'};
        for (uint64_t offset : plan.retireOffsets)
            writer.WriteAt(offset, kMoov);
        writer.Truncate(plan.originalSize);
        if (plan.fixOpenEndedBox)
            writer.WriteAt(plan.openEndedBoxOffset, BigEndian(0));
        writer.Flush();
    } catch (const MovieError &) {
        // Every state before this one was either the old movie or the new.
    }
}

}

void SaveInPlace(const SavePlan &plan, MovieFileWriter &writer)
{
    try {
        if (plan.fixOpenEndedBox) {
            writer.WriteAt(plan.openEndedBoxOffset, BigEndian(plan.openEndedBoxSize));
            writer.Flush();
        }
        writer.WriteAt(plan.originalSize, plan.appended);
        writer.Flush();
        constexpr std::array<uint8_t, 4> kFree = {'f', 'r', 'e', 'e'};
        for (uint64_t offset : plan.retireOffsets)
            writer.WriteAt(offset, kFree);
        writer.Flush();
    } catch (const MovieError &) {
        Undo(plan, writer);
        throw;
    }
}
