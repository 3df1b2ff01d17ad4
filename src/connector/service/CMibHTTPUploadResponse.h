// The upload host's answer to the archive that was posted to it.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

class EInetIStream;

// The document "<upload errcode="0"><file name="..." size="..."/></upload>": an error code (0
// for success) and the file as the host stored it.
class CMibHTTPUploadResponse {
public:
    // The upload host's error codes that have a text of their own.
    enum ErrorCode : uint32_t {
        kSucceeded = 0,
        // What an answer without "errcode" counts as: no answer is no success.
        kNoCode = 1,
        kArchiveTooBig = 2,
        kServerWriteError = 4,
    };
    static constexpr uint32_t kNameLimit = 51;

    CMibHTTPUploadResponse() = default;
    virtual ~CMibHTTPUploadResponse() = default;

    // Reads the answer from `in` in the character set of code `charset` (0: decided by the
    // document), after any line ends that precede it. Every value starts again from an empty
    // answer; an absent "errcode" gives kNoCode, an absent "size" 0, and the name is cut to
    // kNameLimit characters; a code that no 32-bit number holds is kNoCode, never a success. A
    // parsing failure keeps what was read up to it and passes on.
    void Read(EInetIStream& in, uint32_t charset);

    uint32_t GetErrorCode() const { return errorCode_; }
    const Chaine& GetFileName() const { return fileName_; }
    uint64_t GetFileSize() const { return fileSize_; }

private:
    uint32_t errorCode_ = kSucceeded;
    Chaine fileName_;
    uint64_t fileSize_ = 0;
};
