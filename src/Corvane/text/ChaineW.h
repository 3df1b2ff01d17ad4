#pragma once

#include <cstdint>
#include <string_view>

#include "Corvane/text/Chaine.h"

// A UTF-16 text in the same shared buffers as Chaine. Its size counts bytes, a 2-byte NUL included.
class ChaineW {
public:
    static constexpr uint16_t kNeutralLanguage = 0;
    // French; for a block that is not in French, the neutral language or else any.
    static constexpr uint16_t kDefaultLanguage = 0xFFFF;

    ChaineW() : ChaineW(std::u16string_view()) {}
    explicit ChaineW(std::u16string_view text);
    explicit ChaineW(const Chaine& text);
    ChaineW(const ChaineW&) = default;
    ChaineW& operator=(const ChaineW&) = default;

    void Clear() { *this = ChaineW(); }
    bool IsEmpty() const { return View().empty(); }
    // A NUL follows the view.
    std::u16string_view View() const;

    // A letter followed by a combining accent becomes the accented letter where Windows-1252 has
    // it. What it lacks becomes '?'.
    Chaine ToChaine() const;
    // Without composing.
    static Chaine Narrow(std::u16string_view text);

    // ---- Messages (language/). Each is true when it read a text that is not empty.

    // From the table of that language, whatever its region. Without such a block the text stays.
    bool LoadString(Message id, platform::Module module, uint16_t language);
    // Then, unless the language is the neutral one, from that of kDefaultLanguage.
    bool LoadStringOrDefault(Message id, platform::Module module, uint16_t language);
    bool LoadStringNeutral(Message id, platform::Module module) {
        return LoadString(id, module, kNeutralLanguage);
    }
    // LoadStringOrDefault in the process's language.
    bool LoadStringCurrent(Message id, platform::Module module);

    // String `index` of a block, as far as the block goes.
    static std::u16string_view ReadBlock(std::u16string_view block, uint32_t index);

private:
    char16_t* Allocate(size_t length);

    Chaine bytes_;  // Its terminator is the second byte of ours.
};
