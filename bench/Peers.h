// The general-purpose libraries that the library's workloads are measured against, doing the same
// work: the same records written as the same document, the same orders read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NUVMbAPI.h"

namespace bench {

// Writes `count` products of the pool in turn to `path` with libxml2's text writer, converting
// each text from Windows-1252 and each number to text: the seconds taken.
double WriteCatalogueWithLibxml2(const std::vector<NMAProduct>& pool, uint32_t count,
                                 const std::string& path);

// Reads the orders document at `path` with libxml2's text reader, converting every text and
// attribute value to Windows-1252 and storing it: the seconds taken. `orders` counts the orders.
double ReadOrdersWithLibxml2(const std::string& path, uint32_t& orders);

}  // namespace bench
