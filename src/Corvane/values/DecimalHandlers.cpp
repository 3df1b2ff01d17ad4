/*
 * Instantiates the handler factories of the three amount kinds explicitly, so that their code is
 * emitted here; only Currency gets a direct factory as well.
 */
#include "Corvane/values/DecimalHandlers.h"

#include "Corvane/values/ETypeHandlerGeneric.h"

// The factories of the amounts, which the registration names.
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Decimal32>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Decimal64>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Currency>(int16_t);

template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Currency>(int16_t);
