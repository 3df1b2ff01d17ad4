#include "inet/http/CCheckSuccessFOStream.h"

#include "inet/EInetException.h"
#include "inet/http/EHTTPReadResponse.h"

bool CCheckSuccessFOStream::WriteRaw(const void* data, uint32_t size) {
    if (response_ && response_->ReadStatusLine(EHTTPReadResponse::Blocking::No) &&
        response_->GetStatus() / 100 != 2) {
        response_->ReadHeader(EHTTPReadResponse::Blocking::Yes);
        throw EInetHTTPStatusException(response_->GetStatus());
    }
    return EInetFilterOStream::WriteRaw(data, size);
}
