// The header of a downloaded orders document.
#pragma once

#include <cstdint>

#include "Corvane/time/ETimeStamp.h"

class EXMLElement;

// The document's version and the period that its orders cover: all 0 until read.
class CMibOrders {
public:
    CMibOrders() = default;
    CMibOrders(const CMibOrders&) = default;
    CMibOrders& operator=(const CMibOrders&) = default;
    virtual ~CMibOrders() = default;

    // Binds the attributes "version", "datebegin" and "dateend" of `orders`; the header stays in
    // place while the parser fills them.
    void Bind(EXMLElement& orders);

    uint32_t GetVersion() const { return version_; }
    const ETimeStamp& GetDateBegin() const { return dateBegin_; }
    const ETimeStamp& GetDateEnd() const { return dateEnd_; }

private:
    uint32_t version_ = 0;
    ETimeStamp dateBegin_;
    ETimeStamp dateEnd_;
};
