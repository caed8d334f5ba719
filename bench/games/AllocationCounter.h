#pragma once

#include <cstdint>

// Counts the heap allocations of the running program (the global operator new
// is replaced in AllocationCounter.cpp), so a benchmark can report how many
// allocations one query makes.
namespace Orvane::Bench {

std::uint64_t AllocationCount();

}  // namespace Orvane::Bench
