// The request stream of a client that stops sending a body once the server has refused it.
#pragma once

#include <cstdint>

#include "inet/streams/EInetFilterOStream.h"

class EHTTPReadResponse;

// Before each write, looks whether the answer has begun to arrive on the same connection: a
// status other than 2xx reads the answer's header (waiting for it) and throws
// EInetHTTPStatusException with that status, so that nothing more is sent. Otherwise the bytes go
// on to the inner stream. Neither the inner stream nor the response reader is owned.
class CCheckSuccessFOStream : public EInetFilterOStream {
public:
    CCheckSuccessFOStream(EInetOStream* inner, EHTTPReadResponse* response)
        : EInetFilterOStream(inner), response_(response) {}

    bool WriteRaw(const void* data, uint32_t size) override;

private:
    EHTTPReadResponse* response_;
};
