// The typed value of the whole system: one owned type handler, or none.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/values/ETypeHandler.h"

class Chaine;
class ETimeStamp;

// A field of a caller's record, to which a variant binds: its address (for the text kinds its
// first character), its type code and its size in bytes (the text kinds: the buffer's, terminator
// included).
struct sFieldDesc {
    // How a text field ends.
    enum class Terminated : bool { No, Yes };

    sFieldDesc() = default;
    sFieldDesc(void* fieldData, TypeCode fieldType, uint16_t fieldSize)
        : data(fieldData), typeCode(fieldType), size(fieldSize) {}
    // A text field of `bufferSize` bytes: NUL-terminated (ZString) or of fixed length (Str).
    sFieldDesc(char* buffer, uint16_t bufferSize, Terminated terminated)
        : data(buffer),
          typeCode(terminated == Terminated::Yes ? TypeCode::ZString : TypeCode::Str),
          size(bufferSize) {}

    // Describe `field`, of the kind that each name says, and return this descriptor.
    sFieldDesc& SetDouble(double& field);
    sFieldDesc& SetUShort(uint16_t& field);
    sFieldDesc& SetULong(uint32_t& field);
    sFieldDesc& SetTimeStamp(ETimeStamp& field);
    sFieldDesc& SetChaine(Chaine& field);

    void* data = nullptr;
    TypeCode typeCode = TypeCode::Plain;
    uint16_t size = 0;
};

// A variant is empty, holds a value of its own (the typed constructors), or is bound: a view on a
// caller's field, read and written in place, or on a buffer of its own. Copies of a bound variant
// are views on the same value; copies of a value variant hold their own copy. A caller keeps a
// bound field alive, at its address, as long as a variant bound to it exists.
//
// Empty is not null: an empty variant has no kind (type code Undefined) and nothing to read; its
// getters give the empty results of the plain handler, and writing into it changes nothing.
// Nothing here throws but std::bad_alloc. One variant serves one thread at a time.
class EVariant {
public:
    EVariant() = default;
    EVariant(const EVariant& other);
    EVariant(EVariant&& other) noexcept = default;
    EVariant& operator=(const EVariant& other);
    EVariant& operator=(EVariant&& other) noexcept = default;
    ~EVariant() = default;

    // Values of their own: Long, UInt32, Double, Chaine (sharing the text's buffer), Bool and
    // TimeStamp.
    explicit EVariant(int32_t value);
    explicit EVariant(uint32_t value);
    explicit EVariant(double value);
    explicit EVariant(const Chaine& value);
    explicit EVariant(bool value);
    explicit EVariant(const ETimeStamp& value);
    // A literal would make a boolean: say Chaine.
    explicit EVariant(const char* value) = delete;

    void Clear() { handler_.reset(); }

    // Binds to the field at `data`, or to a buffer of its own when `data` is null, through a new
    // view of the code; whatever the variant held goes. A code that no factory serves binds a
    // plain handler, and is no failure: false only when no handler could be made, which leaves
    // the variant empty.
    bool Bind(TypeCode typeCode, uint16_t size, void* data);
    bool Rebind(TypeCode typeCode, uint16_t size, void* data);
    bool BindField(const sFieldDesc& field) {
        return Rebind(field.typeCode, field.size, field.data);
    }

    // Undefined when empty.
    TypeCode GetTypeCode() const {
        return handler_ ? handler_->GetTypeCode() : TypeCode::Undefined;
    }
    // True when empty.
    bool IsNull() const;

    int64_t ToInt64() const;
    bool ToBool() const;
    Chaine ToChaine() const;

    // Takes the other's value converted to this variant's kind, keeping the kind and the binding:
    // a bound variant writes its field. Creates no handler.
    EVariant& AssignValue(const EVariant& other);

    // The handler held, null when empty; it stays the variant's.
    ETypeHandler* GetHandler() const { return handler_.get(); }

private:
    const ETypeHandler& Handler() const;
    void MakeValue(TypeCode code, const void* value, uint16_t size);

    std::unique_ptr<ETypeHandler> handler_;
};
