#include "platform/ModuleVersion.h"

#include <vector>

#include "platform/win32/Calls.h"

namespace platform {
namespace {

// The block that every version resource begins with.
constexpr char kFixedBlock[] = "\\";
constexpr DWORD kFixedSignature = 0xFEEF04BD;

}  // namespace

std::optional<ProductVersion> ModuleProductVersion(Module module) {
    const std::string path = ModulePath(module);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;

    std::vector<char> resource(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, resource.data())) return std::nullopt;
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(resource.data(), kFixedBlock, &block, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(block);
    if (fixed.dwSignature != kFixedSignature) return std::nullopt;
    return ProductVersion{HIWORD(fixed.dwProductVersionMS), LOWORD(fixed.dwProductVersionMS),
                          HIWORD(fixed.dwProductVersionLS), LOWORD(fixed.dwProductVersionLS)};
}

}  // namespace platform
