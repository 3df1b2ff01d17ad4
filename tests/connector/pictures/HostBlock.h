// A packed DIB as a host hands it over: in global memory on Windows, at its address elsewhere.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

class HostBlock {
public:
    explicit HostBlock(const std::vector<uint8_t>& bytes);
    ~HostBlock();
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;

    void* Handle() const { return handle_; }

private:
    std::vector<uint8_t> bytes_;
    void* handle_ = nullptr;
};

}  // namespace test
