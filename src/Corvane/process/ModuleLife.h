#pragma once

// The order of a module's start-up, for [[gnu::init_priority]]. Clean-up runs the other way round,
// and every other static object comes after these: so all of them may hold texts to their end.
inline constexpr int kBlockStoragePriority = 101;
inline constexpr int kInitObjectMapPriority = 102;

// Sizes that count pointers are fixed on the 32-bit build, which hosts ship.
inline constexpr bool kIs32Bit = sizeof(void*) == 4;
