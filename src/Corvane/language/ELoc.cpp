/*
 * Records the languages of the process in one object that modules share, and answers from it.
 */
#include "Corvane/language/ELoc.h"

#include "Corvane/process/EProcessSingleton.h"
#include "platform/StringBlocks.h"

namespace {

constinit ModuleAttachment<ELoc> process("ELoc");

}  // namespace

// Members are initialised in the order of their declaration, so each language finds the locale it
// is built from already set.
ELoc::ELoc()
    : threadLcid(platform::ThreadLcid()),
      threadLanguage(threadLcid),
      systemLcid(platform::ResolveLcid(platform::kSystemDefaultLcid)),
      systemLanguage(static_cast<uint16_t>(systemLcid)) {
    const auto titleId = static_cast<uint32_t>(kApplicationTitle);
    // The blocks that would hold the title tell which languages the program has; neutral ones name
    // no language and are passed over.
    for (const auto& block :
         platform::FindStringBlocks(nullptr, platform::StringBlockOf(titleId))) {
        if (platform::PrimaryLanguageOf(block.language) != platform::PrimaryLanguage::Neutral) {
            resourceLanguages.Add(block.language);
        }
    }
}

const ELanguageInfos& ELoc::GetCurrentLanguage() {
    return process.Get().threadLanguage;
}

platform::Lcid ELoc::GetCurrentLCID() {
    return process.Get().threadLcid;
}

uint16_t ELoc::GetLangID() {
    return static_cast<uint16_t>(process.Get().systemLcid);
}

bool ELoc::ParseBool(std::string_view text, bool& value) {
    return process.Get().systemLanguage.ParseBool(text, value);
}
