#include "connector/orders/CMibOrder.h"

#include "Corvane/time/ETimeZone.h"
#include "NUVMbAPI.h"
#include "xml/EXMLElement.h"

namespace {

using orderfields::Source;

constexpr const char* kCustomer = "customer";
constexpr const char* kVarPersos = "nuvvarpersos";
constexpr const char* kInternal = "nuvinternal";
constexpr const char* kBill = "bill";

constexpr uint16_t kIdLimit = 31;
constexpr uint16_t kNameLimit = 101;
constexpr uint16_t kCodeLimit = 8;
constexpr uint16_t kCardNumberLimit = 31;
constexpr uint16_t kHolderLimit = 51;
constexpr uint16_t kInstructionsLimit = 4001;
constexpr uint16_t kUserAgentLimit = 2049;
constexpr uint16_t kSecurityCodeLimit = 7;
constexpr uint16_t kFirstNameLimit = 31;
constexpr uint16_t kLongTextLimit = 51;
constexpr uint16_t kPhoneLimit = 31;
constexpr uint16_t kCountryNameLimit = 51;
constexpr uint16_t kCountryCodeLimit = 3;

template <uint32_t N>
void Put(char (&field)[N], const Chaine& text) {
    text.CopyToBuffer(field, N, '\0');
}

// A null time stamp is the empty text.
Chaine DateText(const ETimeStamp& stamp) {
    return stamp.IsNull() ? Chaine() : stamp.FormatShortDateTime(ETimeZone::Local());
}

}  // namespace

std::array<orderfields::Text, CMibCustomer::kTextCount> CMibCustomer::Texts() {
    return {{
        {"id", Source::Attribute, &id_, kIdLimit},
        {"firstname", Source::Attribute, &firstName_, kFirstNameLimit},
        {"lastname", Source::Attribute, &lastName_, kLongTextLimit},
        {"email", Source::Child, &email_, kLongTextLimit},
        {"company", Source::Child, &company_, kLongTextLimit},
        {"phone", Source::Child, &phone_, kPhoneLimit},
        {"fax", Source::Child, &fax_, kPhoneLimit},
    }};
}

std::array<orderfields::Value<Chaine>, CMibCustomer::kChaineCount> CMibCustomer::Chaines() {
    return {{{"nuvtierscode", &tiersCode_}, {"nuvmobilephone", &mobilePhone_}}};
}

void CMibCustomer::Clear() {
    orderfields::Clear(Texts());
    orderfields::Clear<Chaine>(Chaines());
    address_.Clear();
    billAddress_.Clear();
}

void CMibCustomer::Bind(EXMLElement& customer, bool countryNames) {
    orderfields::Bind(customer, Texts(), read_.Get());
    address_.Bind(customer, Chaine(), countryNames);
    billAddress_.Bind(customer, kBill, countryNames);
    orderfields::Bind<Chaine>(customer, Chaines());
}

void CMibCustomer::FixUp() {
    orderfields::Take(Texts(), read_.Get());
    address_.FixUp();
    billAddress_.FixUp();
}

void CMibCustomer::CopyTo(NMACustomer* block) const {
    block->id = id_.ToUInt();
    Put(block->firstName, firstName_);
    Put(block->lastName, lastName_);
    Put(block->email, email_);
    Put(block->company, company_);
    Put(block->phone, phone_);
    Put(block->fax, fax_);
    address_.CopyTo(&block->address);
    billAddress_.CopyTo(&block->billAddress);
}

CMibOrder::CMibOrder() {
    Clear();
}

CMibOrder::~CMibOrder() = default;

std::array<orderfields::Text, CMibOrder::kTextCount> CMibOrder::Texts() {
    return {{
        {"id", Source::Attribute, &id_, kIdLimit},
        {"shippingname", Source::Child, &shippingName_, kNameLimit},
        {"nuvshippingcode", Source::Child, &shippingCode_, kCodeLimit},
        {"nuvpaymentcode", Source::Child, &paymentCode_, kCodeLimit},
        {"paymentname", Source::Child, &paymentName_, kNameLimit},
        {"ccnumber", Source::Child, &cardNumber_, kCardNumberLimit},
        {"ccholdername", Source::Child, &cardHolderName_, kHolderLimit},
        {"specialinstructions", Source::Child, &specialInstructions_, kInstructionsLimit},
        {"salesrepcode", Source::Child, &salesRepCode_, kCodeLimit},
        {"nuvuseragent", Source::Child, &userAgent_, kUserAgentLimit},
        {"cccvv2", Source::Child, &cardSecurityCode_, kSecurityCodeLimit},
    }};
}

std::array<orderfields::Value<ETimeStamp>, CMibOrder::kTimeStampCount> CMibOrder::TimeStamps() {
    return {{{"orderdate", &orderDate_}, {"nuvdatech", &exchangeDate_}}};
}

std::array<orderfields::Value<double>, CMibOrder::kDoubleCount> CMibOrder::Doubles() {
    return {{
        {"shippingprice", &shippingPrice_},
        {"shippingtaxrate", &shippingTaxRate_},
        {"totalprice", &totalPrice_},
        {"salestaxestotal", &salesTaxesTotal_},
        {"grandtotalprice", &grandTotalPrice_},
        {"nuvremise", &remise_},
        {"nuvtotalpaid", &totalPaid_},
        {"discountrate", &discountRate_},
        {"discountamount", &discountAmount_},
        {"totalecotaxti", &ecoTax_},
    }};
}

std::array<orderfields::Value<uint32_t>, CMibOrder::kULongCount> CMibOrder::ULongs() {
    return {{
        {"cctype", &cardType_},
        {"ccexpiresmonth", &cardExpiresMonth_},
        {"ccexpiresyear", &cardExpiresYear_},
        {"orderstatuscode", &orderStatusCode_},
        {"taxmode", &taxMode_},
        {"pmprocessorcode", &paymentProcessorCode_},
        {"nuvtypepiece", &typePiece_},
    }};
}

std::array<orderfields::Value<Chaine>, CMibOrder::kChaineCount> CMibOrder::Chaines() {
    return {{{"nuvsourceid", &sourceId_}, {"nuvprefix", &prefix_}}};
}

std::array<orderfields::Text, 2> CMibOrder::OtherCountries() {
    if (countryNames_ != 0) {
        return {{
            {"country", Source::Child, &shippingCountry_, kCountryNameLimit},
            {"billcountry", Source::Child, &billingCountry_, kCountryNameLimit},
        }};
    }
    return {{
        {"countrycode", Source::Child, &shippingCountry_, kCountryCodeLimit},
        {"billcountrycode", Source::Child, &billingCountry_, kCountryCodeLimit},
    }};
}

void CMibOrder::Clear() {
    orderfields::Clear(Texts());
    orderfields::Clear<ETimeStamp>(TimeStamps());
    orderfields::Clear<double>(Doubles());
    orderfields::Clear<uint32_t>(ULongs());
    orderfields::Clear<Chaine>(Chaines());
    orderfields::Clear(OtherCountries());
    internal_ = 0;
    customer_.Clear();
    varPersos_.Clear();
    lines_.RemoveAll();
}

void CMibOrder::Bind(EXMLElement& order, bool countryNames) {
    countryNames_ = countryNames ? 1 : 0;
    orderfields::Bind(order, Texts(), read_.Get());
    orderfields::Bind<ETimeStamp>(order, TimeStamps());
    orderfields::Bind<double>(order, Doubles());
    orderfields::Bind<uint32_t>(order, ULongs());
    orderfields::Bind<Chaine>(order, Chaines());
    order.GetOrAddChild(kInternal).GetValue().BindField(sFieldDesc().SetUShort(internal_));
    EXMLElement& customer = order.GetOrAddChild(kCustomer);
    customer_.Bind(customer, countryNames);
    orderfields::Bind(customer, OtherCountries(), otherCountriesRead_.Get());
    varPersos_.Bind(order.GetOrAddChild(kVarPersos));
}

void CMibOrder::FixUp() {
    orderfields::Take(Texts(), read_.Get());
    orderfields::Take(OtherCountries(), otherCountriesRead_.Get());
    customer_.FixUp();
}

void CMibOrder::CopyTo(NMAOrder* block) const {
    block->id = id_.ToUInt();
    block->typePiece = typePiece_;
    Put(block->orderDate, DateText(orderDate_));
    Put(block->shippingName, shippingName_);
    block->shippingPrice = shippingPrice_;
    block->shippingTaxRate = shippingTaxRate_;
    Put(block->paymentName, paymentName_);
    block->cardType = cardType_;
    Put(block->cardNumber, cardNumber_);
    block->cardExpiresMonth = cardExpiresMonth_;
    block->cardExpiresYear = cardExpiresYear_;
    Put(block->cardHolderName, cardHolderName_);
    Put(block->specialInstructions, specialInstructions_);
    block->totalPrice = totalPrice_;
    block->salesTaxesTotal = salesTaxesTotal_;
    block->grandTotalPrice = grandTotalPrice_;
    block->orderStatusCode = orderStatusCode_;
    block->taxMode = taxMode_;
    block->paymentProcessorCode = paymentProcessorCode_;
    block->discount = remise_;
    customer_.CopyTo(&block->customer);
    block->totalPaid = totalPaid_;
    block->internal = internal_;
    Put(block->tiersCode, customer_.GetTiersCode());
    Put(block->shippingCode, shippingCode_);
    Put(block->paymentCode, paymentCode_);
    Put(block->sourceId, sourceId_);
    Put(block->exchangeDate, DateText(exchangeDate_));
    Put(block->salesRepCode, salesRepCode_);
    block->discountRate = discountRate_;
    block->discountAmount = discountAmount_;
    // The addresses hold the form that was asked for, the order the other one.
    const Chaine& shipping = customer_.GetAddress().Get(CMibAddress::Field::Country).Get();
    const Chaine& billing = customer_.GetBillAddress().Get(CMibAddress::Field::Country).Get();
    const bool codesInAddresses = countryNames_ != 0;
    Put(block->shippingCountryName, codesInAddresses ? shippingCountry_ : shipping);
    Put(block->shippingCountryCode, codesInAddresses ? shipping : shippingCountry_);
    Put(block->billingCountryName, codesInAddresses ? billingCountry_ : billing);
    Put(block->billingCountryCode, codesInAddresses ? billing : billingCountry_);
    Put(block->mobilePhone, customer_.GetMobilePhone());
    Put(block->userAgent, userAgent_);
    Put(block->idText, id_);
    Put(block->customerIdText, customer_.GetId());
    block->ecoTaxTI = ecoTax_;
    Put(block->cardSecurityCode, cardSecurityCode_);
    Put(block->prefix, prefix_);
}

void CMibOrder::CopyLineTo(uint32_t index, NMAOrderLine* block) const {
    lines_[index].CopyTo(block);
}

void CMibOrder::CopyVarPersoTo(uint32_t index, NMAVarPerso* block) const {
    varPersos_.CopyPairTo(index, block);
}
