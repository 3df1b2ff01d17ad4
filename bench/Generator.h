// The benchmark's data, made afresh from a fixed seed so that every run and both sides of a
// workload see the same bytes: product records, an orders document and JPEG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NUVMbAPI.h"

namespace bench {

// A small, fast generator with a fixed seed: the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // A number in [0, bound).
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }
    // A price-like number with two decimals in [0, whole).
    double Amount(uint32_t whole) { return Below(whole * 100) / 100.0; }

private:
    uint64_t state_;
};

// Windows-1252 text of `length` bytes at least, of French and German words with accents, the
// euro sign and the characters that XML escapes.
std::string Prose1252(Random& random, size_t length);
// The same words in UTF-8, with an occasional character beyond Windows-1252.
std::string ProseUtf8(Random& random, size_t length);

// The product fields that the catalogue workloads set: with the key and the name, 18 in all.
extern const unsigned short kProductFields[16];

// Distinct product records, each about 1.2 kB once written, to be sent in turn; the sku of the
// i-th product sent is set by SetSku.
std::vector<NMAProduct> ProductPool(size_t count);
void SetSku(NMAProduct& product, uint32_t index);

// A shop's orders answer in UTF-8 of `count` orders of 3 lines, about 1.5 kB an order: the
// fields that a shop commonly sends, a customer, variables, and texts with accents, entities and
// character references.
std::string OrdersDocument(uint32_t count);

// Writes a baseline JPEG of a smooth scene with some grain, as a camera gives, at quality 90.
// `grain` from 0 (smooth) to 255 (noise only, which barely compresses).
void WriteJpeg(const std::string& path, uint32_t width, uint32_t height, uint64_t seed,
               uint32_t grain);

}  // namespace bench
