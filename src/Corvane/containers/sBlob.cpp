#include "Corvane/containers/sBlob.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

static_assert(sizeof(sBlob) == 2 * sizeof(void*));

namespace {

void CheckLength(uint32_t length) {
    if (length > sBlob::kMaxLength) throw std::length_error("The blob is too long");
}

}  // namespace

uint8_t* sBlob::GetWritableData() {
    uint8_t* data = buffer_.GetWritableData();
    modified_ = true;
    return data;
}

void sBlob::SetSize(uint32_t length) {
    if (length == length_) return;
    CheckLength(length);
    buffer_.Resize(length);
    length_ = length;
    modified_ = true;
}

uint8_t* sBlob::SetData(const uint8_t* data, uint32_t length) {
    CheckLength(length);
    // A second reference keeps our own bytes alive, and in place, while they are copied.
    const bool isOwn = !std::less()(data, GetData()) && std::less()(data, GetData() + length_);
    const EBlobBuffer source = isOwn ? buffer_ : EBlobBuffer();

    buffer_.Prepare(length);
    length_ = length;
    uint8_t* bytes = GetWritableData();
    std::copy_n(data, length, bytes);
    return bytes;
}
