// A shop's interface and upload host on the loopback address, answering the three requests of a
// catalogue upload and any form post, in a thread of the benchmark's own process.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

class LoopbackShop {
public:
    LoopbackShop();
    ~LoopbackShop();
    LoopbackShop(const LoopbackShop&) = delete;
    LoopbackShop& operator=(const LoopbackShop&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;

    // Since the last call: the seconds that requests spent between the end of their head and the
    // first byte of their body, which is the client waiting for an early answer; and the bytes of
    // body received.
    struct Seen {
        double waits = 0;
        uint64_t bodyBytes = 0;
        uint32_t requests = 0;
    };
    Seen Take();

private:
    void Serve();
    void Exchange(int connection);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    Seen seen_;
    std::thread thread_;
};

}  // namespace bench
