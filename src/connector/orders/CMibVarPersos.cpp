/*
 * Collects name and value pairs through two fixed buffers that are bound to a variable's
 * attributes. The parser overwrites them for every variable, so Add has to run after each one and
 * before the next is parsed.
 */
#include "connector/orders/CMibVarPersos.h"

#include <cstring>
#include <string_view>

#include "NUVMbAPI.h"
#include "connector/service/CMibSiteItems.h"
#include "xml/EXMLElement.h"

namespace {

constexpr const char* kVariable = "varperso";
constexpr const char* kName = "name";
constexpr const char* kValue = "value";

// The text of a read buffer up to its first NUL.
Chaine TextOf(const Chaine& buffer) {
    return Chaine(std::string_view(buffer.c_str(), strnlen(buffer.c_str(), buffer.GetLength())));
}

}  // namespace

void CMibVarPersos::Bind(EXMLElement& container) {
    BindVariable(container.GetOrAddChild(kVariable));
}

void CMibVarPersos::BindVariable(EXMLElement& variable) {
    // The buffers are already prepared, so only the attributes of the new element are pointed at
    // them, with the same limits of 32 and 1024.
    if (bound_) {
        variable.SetAttributeText(kName, name_.MakeWritable(), kNameLimit,
                                  EXMLData::Terminated::Yes);
        variable.SetAttributeText(kValue, value_.MakeWritable(), kValueLimit,
                                  EXMLData::Terminated::Yes);
        return;
    }
    BindSiteText(variable, kName, name_, kNameLimit);
    BindSiteText(variable, kValue, value_, kValueLimit);
    bound_ = true;
}

void CMibVarPersos::Add() {
    // Both texts are copied out, cut at the terminator, because the buffers keep their full length
    // for the next variable.
    variables_.GetOrAdd(TextOf(name_)) = TextOf(value_);
}

void CMibVarPersos::FixUp(EXMLElement& container) {
    FixUpSiteText(name_);
    FixUpSiteText(value_);
    // The next Bind prepares the buffers afresh after this.
    bound_ = false;
    container.RemoveChild(kVariable, static_cast<uint32_t>(EXMLElement::kLast));
}

void CMibVarPersos::CopyPairTo(uint32_t index, NMAVarPerso* block) const {
    variables_[index].key.CopyToBuffer(block->name, sizeof block->name, '\0');
    variables_[index].value.CopyToBuffer(block->value, sizeof block->value, '\0');
}
