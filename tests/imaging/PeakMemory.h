// The most memory that the test program has held at once, as the system counts it.
#pragma once

#include <cstdint>

namespace test {

// In bytes: the high-water mark of the program's resident memory since it started.
uint64_t PeakMemory();

}  // namespace test
