// The upload host's answer to the archive posted to it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "connector/service/CMibHTTPUploadResponse.h"
#include "inet/EInetException.h"
#include "inet/streams/EInetChaineIStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMibHTTPUploadResponse response;
    EInetChaineIStream in(Chaine(std::string_view(reinterpret_cast<const char*>(data), size)));
    try {
        response.Read(in, 0);
    } catch (const EInetException&) {
        // Refused; what was read up to the damage is kept, and must be sound too.
    }
    fuzz::Require(response.GetFileName().GetLength() <= CMibHTTPUploadResponse::kNameLimit);
    return 0;
}
