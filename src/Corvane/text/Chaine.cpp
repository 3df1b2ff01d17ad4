// Buffers, construction and concatenation.
#include "Corvane/text/Chaine.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "Corvane/containers/sBlob.h"
#include "Corvane/text/CString.h"
#include "Corvane/text/ChaineW.h"

static_assert(sizeof(Chaine) == sizeof(void*) && sizeof(CString) == sizeof(void*));

namespace {

// Positions must fit an int, with room to spare for one step of growth.
constexpr uint32_t kMaxSize = INT32_MAX - UINT16_MAX;

// The size of a buffer for `length` characters.
uint32_t SizeFor(uint64_t length) {
    if (length >= kMaxSize) throw std::bad_alloc();
    return length + 1;
}

// Small texts get what they ask for, middling ones double, and large ones grow by steps.
uint32_t GrownCapacity(uint32_t size, uint32_t capacity) {
    constexpr uint32_t kExactBelow = 256;
    constexpr uint32_t kStep = 32768;
    if (size > kMaxSize) throw std::bad_alloc();
    if (size < kExactBelow) return size;
    return capacity < kStep && size < 2 * capacity ? 2 * capacity : size + kStep;
}

bool IsPrivate(TextHeader* data) {
    return std::atomic_ref(data->references).load(std::memory_order_acquire) == 1;
}

// Puts `fresh` in the place of `old`, with the first `kept` of its bytes.
TextHeader* Supersede(TextHeader* old, TextHeader* fresh, uint32_t size, uint32_t kept) {
    fresh->references = 1;
    fresh->size = size;
    std::memcpy(fresh->Text(), old->Text(), kept);
    Chaine::ReleaseData(old);
    return fresh;
}

TextHeader* SetSize(TextHeader* data, uint32_t size, uint32_t kept) {
    if (size < data->capacity && IsPrivate(data)) {
        data->size = size;
        return data;
    }
    return Supersede(data, BlockStorage::Get().Alloc(GrownCapacity(size, data->capacity)), size,
                     kept);
}

// A buffer that holds nothing yet but its terminator.
char* NewText(uint64_t length) {
    char* text = Chaine::AllocData(SizeFor(length))->Text();
    text[length] = '\0';
    return text;
}

}  // namespace

// Constant from the start, these three serve any static initialiser or destructor.
constinit Chaine::StaticText<1> Chaine::emptyText_ = MakeStaticText("");
constinit Chaine::StaticText<3> Chaine::crLfText_ = MakeStaticText("\r\n");
constinit Chaine::StaticText<17> Chaine::hexDigitsText_ = MakeStaticText("0123456789ABCDEF");
constinit const Chaine Chaine::Empty;
constinit const Chaine Chaine::CrLf(crLfText_);
constinit const Chaine Chaine::HexDigits(hexDigitsText_);

TextHeader* Chaine::AllocData(uint32_t size) {
    TextHeader* data = BlockStorage::Get().Alloc(size);
    data->references = 1;
    data->size = size;
    return data;
}

TextHeader* Chaine::MakeUnique(TextHeader* data) {
    return IsPrivate(data) ? data : CopyData(data);
}

TextHeader* Chaine::CopyData(TextHeader* data) {
    return Supersede(data, BlockStorage::Get().Alloc(data->size), data->size, data->size);
}

TextHeader* Chaine::CopyDataToHeap(TextHeader* data) {
    return Supersede(data, BlockStorage::AllocHeap(data->size), data->size, data->size);
}

TextHeader* Chaine::PrepareData(TextHeader* data, uint32_t size) {
    return SetSize(data, size, 0);
}

TextHeader* Chaine::ResizeData(TextHeader* data, uint32_t size) {
    return SetSize(data, size, std::min(size, data->size));
}

Chaine::Chaine(const char* text) : Chaine() {
    if (!IsMessageId(text)) {
        *this = Chaine(std::string_view(text));
    } else if (text) {
        LoadString(static_cast<Message>(reinterpret_cast<uintptr_t>(text)));
    }
}

Chaine::Chaine(std::string_view text) : Chaine() {
    if (text.empty()) return;
    text_ = NewText(text.size());
    std::memcpy(text_, text.data(), text.size());
}

Chaine::Chaine(char c, uint32_t count) : text_(NewText(count)) {
    std::memset(text_, c, count);
}

Chaine::Chaine(const CString& text) : Chaine(std::string_view(text.c_str(), text.GetLength())) {}

Chaine::Chaine(const char16_t* text) : Chaine(ChaineW::Narrow(text ? text : u"")) {}

Chaine::Chaine(const sBlob& blob)
    : Chaine(std::string_view(reinterpret_cast<const char*>(blob.GetData()), blob.GetLength())) {}

Chaine::Chaine(const sBlob* blob) : Chaine(blob ? Chaine(*blob) : Empty) {}

Chaine& Chaine::Assign(const char* text) {
    if (text == text_) return *this;
    return IsMessageId(text) ? *this = Chaine(text) : Assign(std::string_view(text));
}

Chaine& Chaine::Assign(std::string_view text) {
    if (Holds(text) || !IsPrivate(GetData())) return *this = Chaine(text);
    PrepareOverwrite(SizeFor(text.size()));
    *std::ranges::copy(text, text_).out = '\0';
    return *this;
}

char* Chaine::GetBuffer(uint32_t minLength) {
    return GetLength() < minLength ? GetBufferSetLength(minLength) : MakeWritable();
}

void Chaine::ReleaseBuffer(int length) {
    const uint32_t kept = length < 0 ? std::strlen(text_) : length;
    if (kept > GetLength()) GetBufferSetLength(kept);
    *this = Chaine(std::string_view(text_, kept));
}

char* Chaine::GetBufferSetLength(uint32_t length) {
    Resize(SizeFor(length));
    text_[length] = '\0';
    return text_;
}

bool Chaine::Holds(std::string_view text) const {
    return !std::less()(text.data(), c_str()) && !std::less()(c_str() + GetLength(), text.data());
}

Chaine& Chaine::Append(std::string_view text) {
    if (text.empty()) return *this;
    // Our own characters move with the buffer.
    const ptrdiff_t ownOffset = Holds(text) ? text.data() - text_ : kNotFound;
    const uint32_t length = GetLength();
    Resize(SizeFor(uint64_t{length} + text.size()));
    std::memmove(text_ + length, ownOffset == kNotFound ? text.data() : text_ + ownOffset,
                 text.size());
    text_[GetLength()] = '\0';
    return *this;
}

Chaine& Chaine::Append(const char* text) {
    return IsMessageId(text) ? Append(Chaine(text)) : Append(std::string_view(text));
}

Chaine& Chaine::Append(char c) {
    const uint32_t length = GetLength();
    GetBufferSetLength(length + 1)[length] = c;
    return *this;
}

Chaine Chaine::Concatenate(std::string_view a, std::string_view b) {
    Chaine result;
    result.text_ = NewText(uint64_t{a.size()} + b.size());
    std::ranges::copy(b, std::ranges::copy(a, result.text_).out);
    return result;
}

Chaine operator+(const Chaine& a, const char* b) {
    if (!b) return a;
    return Chaine::IsMessageId(b) ? a + Chaine(b) : Chaine::Concatenate(a, b);
}

Chaine operator+(const char* a, const Chaine& b) {
    if (!a) return b;
    return Chaine::IsMessageId(a) ? Chaine(a) + b : Chaine::Concatenate(a, b);
}
