#pragma once

#include <cstdint>

// A width and a height.
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};
