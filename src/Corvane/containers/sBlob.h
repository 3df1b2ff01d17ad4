#pragma once

#include <cstdint>

#include "Corvane/containers/EBlobBuffer.h"

// A binary value: shared bytes, their length, and whether they were ever written to.
class sBlob {
public:
    // A longer length throws std::length_error and changes nothing.
    static constexpr uint32_t kMaxLength = (1 << 24) - 1;

    uint32_t GetLength() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    bool IsModified() const { return modified_; }

    // Both are null for an empty blob.
    const uint8_t* GetData() const { return buffer_.GetData(); }
    uint8_t* GetWritableData();

    // Keeps the bytes that fit. The same length is no modification.
    void SetSize(uint32_t length);
    // Returns the blob's own bytes, among which `data` may lie.
    uint8_t* SetData(const uint8_t* data, uint32_t length);

private:
    // The information word: no use is made of the first seven bits, but they go with the value.
    [[maybe_unused]] uint32_t flags_ : 4 = 0;
    [[maybe_unused]] uint32_t spare_ : 3 = 0;
    uint32_t modified_ : 1 = 0;
    uint32_t length_ : 24 = 0;
    EBlobBuffer buffer_;
};

// The kind is not stored: it only chooses the type code under which a value is handled.
class sBlobText : public sBlob {};
class sBlobRichText : public sBlob {};
class sBlobImage : public sBlob {};
class sBlobSound : public sBlob {};
class sBlobVideo : public sBlob {};
