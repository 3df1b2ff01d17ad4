/*
 * Hands out the address of bytes_ as the handle, so bytes_ must be initialised before handle_.
 */
#include "connector/pictures/HostBlock.h"

namespace test {

HostBlock::HostBlock(const std::vector<uint8_t>& bytes) : bytes_(bytes), handle_(bytes_.data()) {}

HostBlock::~HostBlock() = default;

}  // namespace test
