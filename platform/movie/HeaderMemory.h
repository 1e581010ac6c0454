#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Memory for a movie header of `size` bytes, left as it is: the memory of
// headers that documents let go of lately, where one fits, or fresh memory.
std::shared_ptr<uint8_t[]> HeaderMemory(size_t size);
