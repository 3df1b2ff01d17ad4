#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

#include "Corvane/process/EInitInfos.h"
#include "connector/pictures/CMibImage.h"
#include "platform/CriticalSection.h"

namespace {

struct ImageTable {
    platform::CriticalSection lock;
    std::map<NMAImageHandle, std::unique_ptr<CMibImage>> images;
    // Tokens only grow, so that none is ever issued again.
    NMAImageHandle lastToken = 0;
};

// The pictures that the host never freed go with the module, and their files with them.
ImageTable& Table() {
    static ImageTable& table = KeepUntilExit(std::make_unique<ImageTable>(),
                                             DeleteOnExit<ImageTable>, "CMibImageTable", 0);
    return table;
}

}  // namespace

NMAImageHandle CMibImageTable::Add(std::unique_ptr<CMibImage> image) {
    ImageTable& table = Table();
    const std::lock_guard held(table.lock);
    if (table.lastToken == std::numeric_limits<NMAImageHandle>::max()) {
        throw std::length_error("every picture token has been issued");
    }
    const NMAImageHandle token = table.lastToken + 1;
    table.images.emplace(token, std::move(image));
    table.lastToken = token;
    return token;
}

std::unique_ptr<CMibImage> CMibImageTable::Take(NMAImageHandle handle) noexcept {
    try {
        ImageTable& table = Table();
        const std::lock_guard held(table.lock);
        auto node = table.images.extract(handle);
        return node.empty() ? nullptr : std::move(node.mapped());
    } catch (...) {
        // No memory for the table: it cannot hold the token.
        return nullptr;
    }
}

std::optional<CMibLocalImageRef> CMibImageTable::FindResult(NMAImageHandle handle) {
    ImageTable& table = Table();
    const std::lock_guard held(table.lock);
    const auto found = table.images.find(handle);
    if (found == table.images.end()) return std::nullopt;
    return found->second->GetResult();
}
