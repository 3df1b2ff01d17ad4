#include "Corvane/values/EVariant.h"

#include <cstring>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/values/ETypeHandlerRegistry.h"

// Tables of variants hold them side by side.
static_assert(sizeof(EVariant) == sizeof(void*));

namespace {

// Holders take their size from their kind.
constexpr int16_t kSizeOfKind = -1;

// What an empty variant reads: the empty results.
const ETypeHandler kNoHandler;

template <class T>
sFieldDesc& Describe(sFieldDesc& desc, T& field, TypeCode code) {
    desc.data = &field;
    desc.typeCode = code;
    desc.size = static_cast<uint16_t>(sizeof field);
    return desc;
}

}  // namespace

sFieldDesc& sFieldDesc::SetDouble(double& field) {
    return Describe(*this, field, TypeCode::Double);
}

sFieldDesc& sFieldDesc::SetUShort(uint16_t& field) {
    return Describe(*this, field, TypeCode::UInt16);
}

sFieldDesc& sFieldDesc::SetULong(uint32_t& field) {
    return Describe(*this, field, TypeCode::UInt32);
}

sFieldDesc& sFieldDesc::SetTimeStamp(ETimeStamp& field) {
    return Describe(*this, field, TypeCode::TimeStamp);
}

sFieldDesc& sFieldDesc::SetChaine(Chaine& field) {
    return Describe(*this, field, TypeCode::Chaine);
}

EVariant::EVariant(const EVariant& other)
    : handler_(other.handler_ ? other.handler_->Clone() : nullptr) {}

EVariant& EVariant::operator=(const EVariant& other) {
    if (handler_ == other.handler_) return *this;
    Clear();
    if (other.handler_) handler_ = other.handler_->Clone();
    return *this;
}

EVariant::EVariant(int32_t value) {
    MakeValue(TypeCode::Long, &value, sizeof(value));
}

EVariant::EVariant(uint32_t value) {
    MakeValue(TypeCode::UInt32, &value, sizeof(value));
}

EVariant::EVariant(double value) {
    MakeValue(TypeCode::Double, &value, sizeof(value));
}

EVariant::EVariant(bool value) {
    MakeValue(TypeCode::Bool, &value, sizeof(value));
}

EVariant::EVariant(const ETimeStamp& value) {
    const int64_t ticks = value.GetTicks();
    MakeValue(TypeCode::TimeStamp, &ticks, sizeof(ticks));
}

EVariant::EVariant(const Chaine& value)
    : handler_(ETypeHandlerRegistry::CreateDirect(TypeCode::Chaine, kSizeOfKind)) {
    // A holder of that code holds a Chaine, which shares the text's buffer.
    if (handler_->GetTypeCode() == TypeCode::Chaine)
        *static_cast<Chaine*>(handler_->GetData()) = value;
}

void EVariant::MakeValue(TypeCode code, const void* value, uint16_t size) {
    handler_ = ETypeHandlerRegistry::CreateDirect(code, kSizeOfKind);
    // A holder of the code has exactly that many bytes; anything else is a plain handler.
    if (handler_->GetTypeCode() == code && handler_->GetSize() == size) {
        std::memcpy(handler_->GetData(), value, size);
    }
}

bool EVariant::Bind(TypeCode typeCode, uint16_t size, void* data) {
    handler_ = ETypeHandlerRegistry::CreateIndirect(typeCode, static_cast<int16_t>(size));
    if (!handler_) return false;
    handler_->Attach(data ? data : ETypeHandler::OwnStorage());
    return true;
}

bool EVariant::Rebind(TypeCode typeCode, uint16_t size, void* data) {
    Clear();
    return Bind(typeCode, size, data);
}

bool EVariant::IsNull() const {
    return !handler_ || handler_->IsNull();
}

int64_t EVariant::ToInt64() const {
    int64_t value = 0;
    return Handler().ToInt64(value);
}

bool EVariant::ToBool() const {
    bool value = false;
    return Handler().ToBool(value);
}

Chaine EVariant::ToChaine() const {
    Chaine text;
    Handler().ToChaine(text);
    return text;
}

EVariant& EVariant::AssignValue(const EVariant& other) {
    if (handler_) handler_->Assign(other.Handler());
    return *this;
}

const ETypeHandler& EVariant::Handler() const {
    return handler_ ? *handler_ : kNoHandler;
}
