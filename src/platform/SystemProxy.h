// The proxy that the system's Internet settings name: WinInet's on Windows, the variables
// `http_proxy` and `no_proxy` on Linux.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SystemProxy {
    // One "host:port" for every scheme, or entries "scheme=host:port" separated by blanks or ';'.
    std::string servers;
    // Host patterns ('*', '?', '#' and classes) that are reached directly; "<local>" stands for
    // the names without a dot.
    std::vector<std::string> bypass;
};

// Nothing when the settings cannot be read or say that no proxy is used. Never throws but
// std::bad_alloc.
std::optional<SystemProxy> ReadSystemProxy();

}  // namespace platform
