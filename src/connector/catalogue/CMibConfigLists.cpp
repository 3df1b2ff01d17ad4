/*
 * Opens the four list elements of the catalogue document. Each OpenList lets the base class's
 * OpenElement create the element and set the common attributes, then adds what its own family
 * needs. OpenElement also stores the element that WriteItem and CloseList use later, so a list
 * must be opened before its records are written.
 */
#include "connector/catalogue/CMibConfigLists.h"

#include "Corvane/values/EVariant.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr char kCommandCatAttribute[] = "commandcat";
constexpr char kNotSalesRepSpecificAttribute[] = "nuvnotsalesrepspecific";
constexpr uint32_t kNotSalesRepSpecificBit = 1;

// Writes the bits as a signed number, as OpenElement does for "command": 0xFFFFFFFF goes in as -1.
void SetSigned(EXMLGenElement* list, const char* name, uint32_t value) {
    list->GetAttribute(name).AssignValue(EVariant(static_cast<int32_t>(value)));
}

}  // namespace

CMibProducts::CMibProducts(uint32_t command, uint32_t commandcat)
    : CMibConfigs("products", command), commandcat_(commandcat) {}

EXMLGenElement* CMibProducts::OpenList(EXMLGenElement* parent) {
    EXMLGenElement* const list = OpenElement(parent);
    SetSigned(list, kCommandCatAttribute, commandcat_);
    return list;
}

CMibUsers::CMibUsers(uint32_t command, uint32_t commandcat, uint32_t notSalesRepSpecific)
    : CMibConfigs("users", command),
      commandcat_(commandcat),
      notSalesRepSpecific_(notSalesRepSpecific) {}

EXMLGenElement* CMibUsers::OpenList(EXMLGenElement* parent) {
    EXMLGenElement* const list = OpenElement(parent);
    SetSigned(list, kCommandCatAttribute, commandcat_);
    // Only bit 0 counts, whatever else is set: flags of 3 give true, flags of 2 give false.
    const bool notSpecific = (notSalesRepSpecific_ & kNotSalesRepSpecificBit) != 0;
    list->GetAttribute(kNotSalesRepSpecificAttribute).AssignValue(EVariant(notSpecific));
    return list;
}

CMibSalesReps::CMibSalesReps(uint32_t command) : CMibConfigs("salesreps", command) {}

EXMLGenElement* CMibSalesReps::OpenList(EXMLGenElement* parent) {
    return OpenElement(parent);
}

CMibDiscountGrids::CMibDiscountGrids(uint32_t command) : CMibConfigs("discountgrids", command) {}

EXMLGenElement* CMibDiscountGrids::OpenList(EXMLGenElement* parent) {
    return OpenElement(parent);
}
