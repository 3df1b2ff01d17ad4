#include "connector/orders/CMibOrders.h"

#include "Corvane/values/EVariant.h"
#include "xml/EXMLElement.h"

void CMibOrders::Bind(EXMLElement& orders) {
    orders.SetAttribute("version", sFieldDesc().SetULong(version_));
    orders.SetAttribute("datebegin", sFieldDesc().SetTimeStamp(dateBegin_));
    orders.SetAttribute("dateend", sFieldDesc().SetTimeStamp(dateEnd_));
}
