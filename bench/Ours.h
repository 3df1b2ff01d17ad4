// The workloads through the library's exports, as a host makes them. Each runs in a process of
// its own, so that its peak memory is its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NUVMbAPI.h"

namespace bench {

// An API context made as a host makes it, with the registry file `registry` (which may name the
// interface's URL) and, when not 0, a big box of that size.
class Context {
public:
    explicit Context(const std::string& registry, uint32_t bigBox = 0);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    NMAContext* Get() const { return context_; }
    // Throws with the context's last error after `call` failed.
    [[noreturn]] void Fail(const char* call) const;

private:
    NMAContext* context_;
};

// Writes a registry file whose settings name the interface `url`; an empty one names nothing.
void WriteRegistry(const std::string& path, const std::string& url);

struct CatalogueTimes {
    double adding = 0;  // from NMAConfigBegin to the end of the products list
    double ending = 0;  // NMAConfigEnd
};

// Sends `count` products of the pool in turn into a catalogue, each with the picture of
// `pictures` of its index when there are pictures, and builds the archive; saves it to
// `archive` when not empty.
CatalogueTimes BuildCatalogue(const Context& context, const std::vector<NMAProduct>& pool,
                              uint32_t count, const std::vector<std::string>& pictures,
                              MibImageType kind, const std::string& archive);

// Reads every order, line and variable of the document at `path`: the seconds taken, and the
// orders read.
double ReadOrders(const Context& context, const std::string& path, uint32_t& orders);

// Prepares each picture for the big box, as NMAImageCreateFromFile does, and frees it.
double PreparePictures(const Context& context, const std::vector<std::string>& files);

// Builds a catalogue of one product for each picture (sent as they are) and uploads it to the
// context's interface: the seconds of the upload, and the archive's size.
double Upload(const Context& context, const std::vector<NMAProduct>& pool,
              const std::vector<std::string>& pictures, const std::string& folder,
              uint64_t& archiveSize);

}  // namespace bench
