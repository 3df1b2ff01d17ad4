#include "connector/catalogue/CMibConfig.h"

#include "Corvane/values/EVariant.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr char kVersionAttribute[] = "version";
constexpr char kCommandAttribute[] = "command";
// The form of the lists that this library writes.
constexpr int32_t kListVersion = 1;

}  // namespace

void CMibConfig::WriteExtraFields(EXMLGenElement* record) {
    if (IsDeletion()) return;
    for (uint32_t i = 0; i < extraFields_.Count(); ++i) {
        WriteTaggedField(record, extraFields_.GetKeyAt(i), extraFields_[i].value);
    }
}

EXMLGenElement* CMibConfigs::OpenElement(EXMLGenElement* parent) {
    list_ = parent->GetChild(elementName_);
    list_->GetAttribute(kVersionAttribute).AssignValue(EVariant(kListVersion));
    list_->GetAttribute(kCommandAttribute).AssignValue(EVariant(static_cast<int32_t>(command_)));
    return list_;
}

void CMibConfigs::CloseList() {
    EXMLGenElement* const list = list_;
    // Forgotten even when the end tag fails: the parent owns the element.
    list_ = nullptr;
    if (list != nullptr) list->Close();
}

void CMibConfigs::WriteItem(CMibConfig* record) {
    record->Write(list_);
}
