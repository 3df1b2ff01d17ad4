/*
 * Ties each handler factory to the registry of its storage form through one constant table.
 * Loading the module initialises kRegisteredAtLoad, which calls RegisterTypeHandlers; the static
 * object in there walks the table and hands each row to a registrar of its own. The same table
 * drives the removal at unload, so rows and registrars must stay in step, index for index.
 * GetTypeHandlerRegistrations only exposes the table and starts no registration.
 */
#include "Corvane/values/TypeHandlerRegistration.h"

#include <array>

#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/TypeHandlerFactories.h"

namespace {

using enum TypeRegistry;

// The code is the one that the factory's handler reports.
constexpr TypeCode kAsked = TypeCode::Undefined;

// Naming every factory here keeps it in the library, and a factory that no family instantiates
// fails the link instead of leaving its code to the plain handler.
constexpr TypeHandlerRegistration kRegistrations[] = {
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Int8>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UInt8>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Int16>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UInt16>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Long>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UInt32>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Int64>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UInt64>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Int>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Long>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::UInt32>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Int64>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::UInt64>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Float>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Double>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Double>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Decimal32>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Decimal64>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Currency>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Currency>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Date>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Date>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::TimeStamp>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::TimeStamp>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Time>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Time>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::ZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::ZStringUnterminated>},
    {Indirect, TypeCode::Autre, &CreateIndirectHandler<TypeCode::ZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Character>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Str>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Chaine>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::BlobText>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Character>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Chaine>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::BlobText>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::NcZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::NcZStringUnterminated>},
    {Indirect, TypeCode::NcAutre, &CreateIndirectHandler<TypeCode::NcZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::NcCharacter>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::NcStr>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::NcChaine>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UpZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UpZStringUnterminated>},
    {Indirect, TypeCode::UpAutre, &CreateIndirectHandler<TypeCode::UpZString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UpCharacter>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UpStr>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::UpChaine>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::BlobRichText>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::BlobRichText>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::CString>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::CString>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Bool>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::OldBool>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Bool>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::Blob>},
    {Direct, kAsked, &CreateDirectHandler<TypeCode::Blob>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::BlobVideo>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::BlobSound>},
    {Indirect, kAsked, &CreateIndirectHandler<TypeCode::BlobImage>},
    {Indirect, TypeCode::Plain, &ETypeHandler::CreatePlain},
};

// Every registration, made in order when constructed and removed in the reverse order when
// destroyed. Each registry is constructed by its first registration, so it outlives them all.
class TypeHandlerRegistrations {
public:
    // Row i goes through registrars_[i], the pairing on which the destructor relies to undo the
    // right registration.
    TypeHandlerRegistrations() {
        for (size_t i = 0; i < std::size(kRegistrations); ++i) {
            const TypeHandlerRegistration& entry = kRegistrations[i];
            if (entry.registry == TypeRegistry::Indirect) {
                // The code is passed as the row gives it. The row {Indirect, Autre, ZString
                // factory} names its code, so the factory that already stands two rows above it
                // for its own code serves Autre as well.
                registrars_[i].RegisterIndirect(entry.factory, entry.code);
            } else {
                // TypeRegistry has two values, so everything that is not Indirect is Direct. A
                // third value would land here unnoticed, and in the destructor's else branch too.
                registrars_[i].RegisterDirect(entry.factory, entry.code);
            }
        }
    }
    // A copy would hold registrars for the same rows and remove them a second time.
    TypeHandlerRegistrations(const TypeHandlerRegistrations&) = delete;
    TypeHandlerRegistrations& operator=(const TypeHandlerRegistrations&) = delete;

    ~TypeHandlerRegistrations() {
        // The test comes before the decrement, so the body sees size - 1 down to 0 and never the
        // wrapped value of the unsigned index. With three rows it runs for 2, 1 and 0.
        for (size_t i = std::size(kRegistrations); i-- > 0;) {
            // The registry is read from the table again instead of being kept per registrar. That
            // works because the table is constexpr and cannot have changed since the registration.
            if (kRegistrations[i].registry == TypeRegistry::Indirect) {
                registrars_[i].UnregisterIndirect();
            } else {
                registrars_[i].UnregisterDirect();
            }
        }
    }

private:
    // Sized from the table, so a new row gets its registrar without a change here.
    std::array<ETypeHandlerRegistrar, std::size(kRegistrations)> registrars_;
};

// While the library loads, before any export can run.
[[maybe_unused]] const bool kRegisteredAtLoad = (RegisterTypeHandlers(), true);

}  // namespace

// The view points at a constant table with static storage: it stays valid while the module is
// loaded and can be read before RegisterTypeHandlers has run.
std::span<const TypeHandlerRegistration> GetTypeHandlerRegistrations() {
    return kRegistrations;
}

// The object is a local static, so an initialiser in another source file may call this before
// kRegisteredAtLoad is reached. The table is constant-initialised and therefore complete even
// then. Later calls find the object built and do nothing.
void RegisterTypeHandlers() {
    // Constructed once, also by threads that race to it, and destroyed at unload.
    static const TypeHandlerRegistrations registrations;
}
