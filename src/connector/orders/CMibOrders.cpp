#include "connector/orders/CMibOrders.h"

#include "Corvane/values/EVariant.h"
#include "xml/EXMLElement.h"

void CMibOrders::Bind(EXMLElement& orders) {
    orders.SetAttribute("version", {&version_, TypeCode::UInt32, sizeof version_});
    orders.SetAttribute("datebegin", {&dateBegin_, TypeCode::TimeStamp, sizeof dateBegin_});
    orders.SetAttribute("dateend", {&dateEnd_, TypeCode::TimeStamp, sizeof dateEnd_});
}
