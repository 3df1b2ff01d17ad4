// Reading messages from a module's string tables.
#include <algorithm>
#include <vector>

#include "Corvane/language/ELoc.h"
#include "Corvane/text/ChaineW.h"
#include "platform/Locale.h"
#include "platform/StringBlocks.h"

using platform::Module;
using platform::PrimaryLanguageOf;
using platform::StringBlock;

namespace {

// Windows keeps string resources in blocks of 16 consecutive identifiers, and a block can exist
// once for each language. Id 57344 lies in block 57344 / 16 + 1 = 3585, at index 0.
std::vector<StringBlock> BlocksOf(Message id, Module module) {
    return platform::FindStringBlocks(module, platform::StringBlockOf(static_cast<uint32_t>(id)));
}

// An exact match wins; otherwise the first block of the same primary language serves, so Canadian
// French can be answered by the French of France. The result points into the vector, which must
// outlive it.
const StringBlock* InLanguage(const std::vector<StringBlock>& blocks, uint16_t language) {
    auto found = std::ranges::find(blocks, language, &StringBlock::language);
    if (found == blocks.end()) {
        found = std::ranges::find(
            blocks, PrimaryLanguageOf(language),
            [](const StringBlock& block) { return PrimaryLanguageOf(block.language); });
    }
    return found == blocks.end() ? nullptr : &*found;
}

const StringBlock* ByDefault(const std::vector<StringBlock>& blocks) {
    if (const auto* french = InLanguage(blocks, platform::kFrenchFrance)) return french;
    if (const auto* neutral = InLanguage(blocks, ChaineW::kNeutralLanguage)) return neutral;
    return blocks.empty() ? nullptr : &blocks.front();
}

template <class Loader>
bool LoadNarrow(Chaine& text, Loader load) {
    // The target is overwritten even when the load fails, so no earlier text stays in it.
    ChaineW wide;
    const bool found = load(wide);
    text = wide.ToChaine();
    return found;
}

}  // namespace

Module& GetResourceModule() {
    static Module module = platform::ThisModule();
    return module;
}

// Each string is a count and that many code units.
std::u16string_view ChaineW::ReadBlock(std::u16string_view block, uint32_t index) {
    // In the units 2 O K 0 3 Y e s, index 2 skips three units, then one, and reads "Yes". The
    // minimum keeps a count that runs past the end from leaving the block.
    for (; index > 0 && !block.empty(); --index) {
        block.remove_prefix(std::min<size_t>(1 + block.front(), block.size()));
    }
    return block.empty() ? block : block.substr(1, block.front());
}

bool ChaineW::LoadString(Message id, Module module, uint16_t language) {
    const auto blocks = BlocksOf(id, module);
    const StringBlock* block =
        language == kDefaultLanguage ? ByDefault(blocks) : InLanguage(blocks, language);
    if (!block) return false;
    *this = ChaineW(ReadBlock(block->data, static_cast<uint32_t>(id) % platform::kStringsPerBlock));
    // A block has a slot for each of its identifiers, and an unused one is empty; an empty text
    // therefore counts as not found and lets the caller fall back.
    return !IsEmpty();
}

bool ChaineW::LoadStringOrDefault(Message id, Module module, uint16_t language) {
    // A request for the neutral language is taken literally and gets no fallback.
    return LoadString(id, module, language) ||
           (language != kNeutralLanguage && LoadString(id, module, kDefaultLanguage));
}

bool ChaineW::LoadStringCurrent(Message id, Module module) {
    return LoadStringOrDefault(id, module, ELoc::GetLangID());
}

bool Chaine::LoadString(Message id) {
    const Module library = GetResourceModule();
    // Without a block for the id in the library, the program's own tables are read. The choice
    // depends on the block, not on the string in it.
    return LoadString(id, BlocksOf(id, library).empty() ? nullptr : library);
}

bool Chaine::LoadString(Message id, Module module) {
    return LoadNarrow(*this, [&](ChaineW& wide) { return wide.LoadStringCurrent(id, module); });
}

bool Chaine::LoadString(Message id, Module module, uint16_t language) {
    return LoadNarrow(
        *this, [&](ChaineW& wide) { return wide.LoadStringOrDefault(id, module, language); });
}

bool Chaine::LoadStringNeutral(Message id, Module module) {
    return LoadNarrow(*this, [&](ChaineW& wide) { return wide.LoadStringNeutral(id, module); });
}
