// The service's answer that ends every exchange, read whole as the client reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "connector/service/CMibResponse.h"
#include "connector/service/CMibSiteErrorsException.h"
#include "inet/EInetException.h"
#include "inet/streams/EInetChaineIStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMibResponse response;
    EInetChaineIStream in(Chaine(std::string_view(reinterpret_cast<const char*>(data), size)));
    try {
        response.ReadAll(&in, 0);
    } catch (const EInetException&) {
        // A damaged answer is refused; what was read of it must still be sound.
    }
    // What the client does with an answer that did not succeed: the errors become its failure.
    if (response.GetStatus() != CMibResponse::kStatusOk) {
        try {
            response.ThrowSiteErrors();
        } catch (const CMibSiteErrorsException&) {
        }
    }
    return 0;
}
