// A downloaded order and its customer, as the orders reader fills them one order at a time.
#pragma once

#include <array>
#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "connector/catalogue/CMibAddress.h"
#include "connector/orders/CMibItem.h"
#include "connector/orders/CMibOrderFields.h"
#include "connector/orders/CMibVarPersos.h"

class EXMLElement;
struct NMACustomer;
struct NMAOrder;
struct NMAOrderLine;
struct NMAVarPerso;

// The customer of an order, bound to its "customer" element; it stays in place while it is bound.
class CMibCustomer {
public:
    // Texts empty, addresses not set.
    CMibCustomer() = default;
    CMibCustomer(const CMibCustomer&) = default;
    CMibCustomer& operator=(const CMibCustomer&) = default;
    virtual ~CMibCustomer() = default;

    // Texts empty, both addresses cleared.
    void Clear();
    // Binds the fields to the attributes and children of `customer`: the shipping address to
    // the plain names, the billing address to the names that begin with "bill". With
    // `countryNames` the addresses read the country codes, else the names (CMibAddress::Bind).
    void Bind(EXMLElement& customer, bool countryNames);
    // After the order has been read: takes the texts that the parser wrote, the addresses' too.
    // The fields stay bound for the next order.
    void FixUp();
    // Writes every field of `block`.
    void CopyTo(NMACustomer* block) const;

    const Chaine& GetId() const { return id_; }
    const Chaine& GetTiersCode() const { return tiersCode_; }
    const Chaine& GetMobilePhone() const { return mobilePhone_; }
    const CMibAddress& GetAddress() const { return address_; }
    const CMibAddress& GetBillAddress() const { return billAddress_; }

private:
    static constexpr uint32_t kTextCount = 7;
    static constexpr uint32_t kChaineCount = 2;

    // The fields as the document names them.
    std::array<orderfields::Text, kTextCount> Texts();
    std::array<orderfields::Value<Chaine>, kChaineCount> Chaines();

    Chaine id_;
    Chaine firstName_;
    Chaine lastName_;
    Chaine email_;
    Chaine company_;
    Chaine phone_;
    Chaine fax_;
    CMibAddress address_;
    CMibAddress billAddress_;
    Chaine tiersCode_;
    Chaine mobilePhone_;
    orderfields::ReadBuffers<kTextCount> read_;
};

// One order of a download. A single record serves every order: Clear, Bind, the parse of the
// order, FixUp, then the copies to the host. The parser writes the texts into read buffers of
// the record's own, which FixUp copies into the texts; from the first Bind on the record stays in
// place for as long as the element that it is bound to is filled.
class CMibOrder {
public:
    // An empty order.
    CMibOrder();
    CMibOrder(const CMibOrder&) = delete;
    CMibOrder& operator=(const CMibOrder&) = delete;
    virtual ~CMibOrder();

    // Every text empty, every number 0, both time stamps null, the customer and the variables
    // cleared, no line.
    void Clear();
    // Keeps `countryNames` and binds the fields to the attributes and children of `order`, the
    // customer to its "customer" child and the variables to its "nuvvarpersos" child. With
    // `countryNames` the addresses read the country codes and the order keeps the names, else
    // the other way round. The lines are read by the reader (GetLines).
    void Bind(EXMLElement& order, bool countryNames);
    // After the order has been read: takes the texts that the parser wrote, the customer's too.
    // The fields stay bound for the next order.
    void FixUp();

    // Writes every field of `block` but its byte count.
    void CopyTo(NMAOrder* block) const;
    // Line `index` (below GetLines().Count()) into `block`.
    void CopyLineTo(uint32_t index, NMAOrderLine* block) const;
    // The order's variable `index` (below GetVarPersos().GetCount()) into `block`.
    void CopyVarPersoTo(uint32_t index, NMAVarPerso* block) const;

    const Chaine& GetId() const { return id_; }
    const CMibCustomer& GetCustomer() const { return customer_; }
    PTableau<CMibItem>& GetLines() { return lines_; }
    const PTableau<CMibItem>& GetLines() const { return lines_; }
    CMibVarPersos& GetVarPersos() { return varPersos_; }
    const CMibVarPersos& GetVarPersos() const { return varPersos_; }

private:
    static constexpr uint32_t kTextCount = 11;
    static constexpr uint32_t kTimeStampCount = 2;
    static constexpr uint32_t kDoubleCount = 10;
    static constexpr uint32_t kULongCount = 7;
    static constexpr uint32_t kChaineCount = 2;

    // The fields as the document names them.
    std::array<orderfields::Text, kTextCount> Texts();
    std::array<orderfields::Value<ETimeStamp>, kTimeStampCount> TimeStamps();
    std::array<orderfields::Value<double>, kDoubleCount> Doubles();
    std::array<orderfields::Value<uint32_t>, kULongCount> ULongs();
    std::array<orderfields::Value<Chaine>, kChaineCount> Chaines();
    // The two countries in the form that the addresses do not read, children of the customer.
    std::array<orderfields::Text, 2> OtherCountries();

    Chaine id_;
    ETimeStamp orderDate_;
    Chaine shippingName_;
    Chaine shippingCode_;
    Chaine paymentCode_;
    Chaine sourceId_;
    ETimeStamp exchangeDate_;
    double shippingPrice_ = 0;
    double shippingTaxRate_ = 0;
    Chaine paymentName_;
    uint32_t cardType_ = 0;
    Chaine cardNumber_;
    uint32_t cardExpiresMonth_ = 0;
    uint32_t cardExpiresYear_ = 0;
    Chaine cardHolderName_;
    Chaine specialInstructions_;
    double totalPrice_ = 0;
    double salesTaxesTotal_ = 0;
    double grandTotalPrice_ = 0;
    uint32_t orderStatusCode_ = 0;
    uint32_t taxMode_ = 0;
    uint32_t paymentProcessorCode_ = 0;
    double remise_ = 0;
    uint32_t typePiece_ = 0;
    double totalPaid_ = 0;
    uint16_t internal_ = 0;
    Chaine salesRepCode_;
    double discountRate_ = 0;
    double discountAmount_ = 0;
    Chaine shippingCountry_;
    Chaine billingCountry_;
    Chaine userAgent_;
    double ecoTax_ = 0;
    Chaine cardSecurityCode_;
    Chaine prefix_;
    CMibCustomer customer_;
    PTableau<CMibItem> lines_;
    uint8_t countryNames_ = 0;
    CMibVarPersos varPersos_;
    orderfields::ReadBuffers<kTextCount> read_;
    orderfields::ReadBuffers<2> otherCountriesRead_;
};
