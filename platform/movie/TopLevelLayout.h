#pragma once

#include "platform/movie/MovieSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

// Where one top-level box of a movie file lies.
struct TopLevelBox
{
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t headerSize = 0;
    bool sizeToEnd = false; // stored size 0: the box runs to the end of the file

    bool operator==(const TopLevelBox &) const = default;
};

// Real movies have a handful of top-level boxes, and the format allows
// many; this bounds the header reads.
constexpr size_t kMaximumTopLevelBoxes = 1'000'000;

// Boxes of one type and one size, one after another, kept as one: a file of
// a great many small boxes, as the format allows, costs memory and work per
// run of them, not per box.
struct TopLevelRun
{
    TopLevelBox first;
    size_t count = 1;
    size_t index = 0; // of its first box among all

    TopLevelBox At(size_t i) const
    {
        TopLevelBox box = first;
        box.offset += i * first.size;
        return box;
    }
    uint64_t End() const { return first.offset + count * first.size; }

    bool operator==(const TopLevelRun &) const = default;
};

// The top-level boxes in file order, read as a list of boxes. Runs are
// joined as boxes are added, so two lists of the same boxes are equal.
class TopLevelBoxes
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TopLevelBox;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TopLevelBox;

        Iterator() = default;
        Iterator(const TopLevelRun *run, size_t i) : run_(run), i_(i) {}
        TopLevelBox operator*() const { return run_->At(i_); }
        Iterator &operator++()
        {
            if (++i_ == run_->count) {
                ++run_;
                i_ = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator &) const = default;

    private:
        const TopLevelRun *run_ = nullptr;
        size_t i_ = 0;
    };

    TopLevelBoxes() = default;
    TopLevelBoxes(std::initializer_list<TopLevelBox> boxes);

    // Adds `count` boxes like `box`, one after another from its offset, after
    // the last.
    void Add(const TopLevelBox &box, size_t count = 1);

    const std::vector<TopLevelRun> &Runs() const { return runs_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TopLevelBox operator[](size_t index) const;
    TopLevelBox back() const { return runs_.back().At(runs_.back().count - 1); }
    Iterator begin() const { return {runs_.data(), 0}; }
    Iterator end() const { return {runs_.data() + runs_.size(), 0}; }
    // The first box whose header may hold a byte at or after `offset`, and
    // the run that holds it.
    Iterator From(uint64_t offset) const;
    std::vector<TopLevelRun>::const_iterator RunFrom(uint64_t offset) const;

    // Calls `visit` with each box of one of `types`, in file order.
    template <typename Visit>
    void ForEach(std::initializer_list<uint32_t> types, Visit &&visit) const
    {
        for (const TopLevelRun &run : runs_)
            if (std::find(types.begin(), types.end(), run.first.type) != types.end())
                for (size_t i = 0; i < run.count; ++i)
                    visit(run.At(i));
    }

    bool operator==(const TopLevelBoxes &) const = default;

private:
    std::vector<TopLevelRun> runs_;
    size_t size_ = 0;
};

// What follows the last whole box of a file, when anything does.
enum class FileTail {
    None,
    CutBox,  // a box cut short: it claims more bytes than the file holds
    Zeros,   // zero bytes, as some recorders pad their files
    NotABox, // bytes that do not begin a box
};

// The top-level boxes of a movie file, found by reading their headers only.
struct TopLevelLayout
{
    TopLevelBoxes boxes; // a box cut short is the last one
    // The last box claims more bytes than the file holds.
    bool truncated = false;
    FileTail tail = FileTail::None;
    uint64_t tailOffset = 0; // where the whole boxes end, with a tail
    std::vector<uint8_t> tailStart; // its first bytes, up to a box header's 16

    const TopLevelBox *First(uint32_t type) const;
    bool Has(uint32_t type) const { return First(type) != nullptr; }

    bool operator==(const TopLevelLayout &) const = default;
};

// Throws MovieError when the file is no box tree at all.
TopLevelLayout ScanTopLevel(MovieSource &source);
// The same for a file whose layout was `before` until bytes were written in
// the ranges [from, to) of `written`, with the file cut at `keptSize` and
// grown past it: boxes of `before` whose headers no write touched are taken
// as they were, without reading them.
TopLevelLayout ScanTopLevelAfterWrites(MovieSource &source, const TopLevelLayout &before, uint64_t keptSize,
                                       const std::vector<std::pair<uint64_t, uint64_t>> &written);
// Whether the file's top-level boxes and tail are `layout`, found without
// keeping a list of them. Throws MovieError when the file is no box tree.
bool IsLaidOutAs(MovieSource &source, const TopLevelLayout &layout);
