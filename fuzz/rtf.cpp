// Rich text, as hosts store their descriptions: told apart from plain text and read into it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Corvane/text/Chaine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Chaine text(bytes);
    (void)text.IsRtf();
    const Chaine plain = Chaine::ParseRtf(bytes);
    // The reverse way, on what came out.
    Chaine(plain).ToRtf();
    Chaine(plain).RtfEscape();
    return 0;
}
