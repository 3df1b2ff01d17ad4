#include "connector/orders/CMibItem.h"

#include <algorithm>
#include <array>
#include <limits>

#include "Corvane/language/Rounding.h"
#include "NUVMbAPI.h"
#include "connector/orders/CMibOrderFields.h"
#include "connector/service/CMibSiteItems.h"
#include "xml/EXMLElement.h"

namespace {

using orderfields::Source;

constexpr const char* kId = "id";
constexpr const char* kVarPersos = "nuvvarpersos";
constexpr const char* kCustomField = "customfield";
constexpr const char* kOption = "option";
constexpr const char* kName = "name";
constexpr const char* kValue = "value";
constexpr uint16_t kSkuLimit = 41;
constexpr uint16_t kNameLimit = 101;
// The custom field is the option without a number.
constexpr uint32_t kCustomFieldIndex = 0;

// The element names of an option: the base, followed by its digit unless it is the custom field.
Chaine OptionBase(const Chaine& baseName, uint32_t index) {
    if (index == kCustomFieldIndex) return baseName;
    return Chaine().Format("%s%u", baseName.c_str(), index);
}

// The integer part of a quantity, cut toward zero and held to the range of the host's field.
int32_t WholeQuantity(double quantity) {
    const int64_t whole = RoundToInteger(TruncateToDecimals(quantity, 0));
    return static_cast<int32_t>(std::clamp<int64_t>(whole, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CMibItem::COption::Clear() {
    name_ = Chaine();
    value_ = Chaine();
}

void CMibItem::COption::Bind(EXMLElement& item, const Chaine& baseName, uint32_t index) {
    const Chaine base = OptionBase(baseName, index);
    orderfields::BindValueText(item.GetOrAddChild(base + kName), read_[kNameBuffer], kNameLimit);
    orderfields::BindValueText(item.GetOrAddChild(base + kValue), read_[kValueBuffer], kValueLimit);
}

void CMibItem::COption::FixUp() {
    name_ = orderfields::TextOf(read_[kNameBuffer]);
    value_ = orderfields::TextOf(read_[kValueBuffer]);
}

std::array<orderfields::Text, CMibItem::kTextCount> CMibItem::Texts() {
    return {{
        {"sku", Source::Attribute, &sku_, kSkuLimit},
        {"skudefault", Source::Attribute, &defaultSku_, kSkuLimit},
        {"name", Source::Attribute, &name_, kNameLimit},
    }};
}

std::array<orderfields::Value<double>, CMibItem::kDoubleCount> CMibItem::Doubles() {
    return {{
        {"quantity", &quantity_},
        {"price", &price_},
        {"taxratevalue", &taxRate_},
        {"nuvremise", &remise_},
        {"grossprice", &grossPrice_},
        {"discount", &discount_},
        {"ecotaxti", &ecoTax_},
    }};
}

void CMibItem::Clear() {
    id_ = 0;
    orderfields::Clear<double>(Doubles());
    orderfields::Clear(Texts());
    customField_.Clear();
    for (COption& option : options_) option.Clear();
    varPersos_.Clear();
}

void CMibItem::Bind(EXMLElement& item) {
    item.SetAttribute(kId, sFieldDesc().SetULong(id_));
    orderfields::Bind(item, Texts(), read_.Get());
    orderfields::Bind<double>(item, Doubles());
    customField_.Bind(item, kCustomField, kCustomFieldIndex);
    for (uint32_t i = 0; i < kOptionCount; ++i) options_[i].Bind(item, kOption, i + 1);
    varPersos_.Bind(item.GetOrAddChild(kVarPersos));
}

void CMibItem::FixUp() {
    orderfields::Take(Texts(), read_.Get());
    customField_.FixUp();
    for (COption& option : options_) option.FixUp();
}

void CMibItem::CopyTo(NMAOrderLine* block) const {
    block->id = id_;
    sku_.CopyToBuffer(block->sku, sizeof block->sku, '\0');
    defaultSku_.CopyToBuffer(block->defaultSku, sizeof block->defaultSku, '\0');
    name_.CopyToBuffer(block->name, sizeof block->name, '\0');
    block->quantity = WholeQuantity(quantity_);
    block->price = price_;
    block->taxRate = taxRate_;
    block->discount = remise_;
    customField_.GetName().CopyToBuffer(block->customFieldName, sizeof block->customFieldName,
                                        '\0');
    customField_.GetValue().CopyToBuffer(block->customFieldValue, sizeof block->customFieldValue,
                                         '\0');
    options_[0].GetName().CopyToBuffer(block->option1Name, sizeof block->option1Name, '\0');
    options_[1].GetName().CopyToBuffer(block->option2Name, sizeof block->option2Name, '\0');
    options_[0].GetValue().CopyToBuffer(block->option1Value, sizeof block->option1Value, '\0');
    options_[1].GetValue().CopyToBuffer(block->option2Value, sizeof block->option2Value, '\0');
    block->grossPrice = grossPrice_;
    block->discountValue = discount_;
    block->exactQuantity = quantity_;
    block->ecoTaxTI = ecoTax_;
}

void CMibItem::CopyVarPersoTo(uint32_t index, NMAVarPerso* block) const {
    varPersos_.CopyPairTo(index, block);
}
