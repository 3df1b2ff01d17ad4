// The public structures keep the layout that hosts were built against: every size and offset,
// on both builds.
#include <cstddef>

#include "Corvane/process/ModuleLife.h"
#include "NUVMbAPI.h"

namespace {

template <class T>
constexpr bool kPointerSized = sizeof(T) == sizeof(void*);

static_assert(sizeof(NMAUInt64) == 8 && sizeof(NMABool) == 4 && sizeof(NMAImageHandle) == 4);
static_assert(kPointerSized<NMAUIntPtr> && kPointerSized<MibProgressCallback>);

// Only the callback and the caller's value follow the width of a pointer.
constexpr size_t kPointerGrowth = 2 * (sizeof(void*) - 4);
static_assert(sizeof(NUVMbAPIInitParams) == 1620 + kPointerGrowth);
static_assert(!kIs32Bit || sizeof(NUVMbAPIInitParams) == 1620);
static_assert(offsetof(NUVMbAPIInitParams, hostPath) == 4);
static_assert(offsetof(NUVMbAPIInitParams, productName) == 264);
static_assert(offsetof(NUVMbAPIInitParams, versionMajor) == 296);
static_assert(offsetof(NUVMbAPIInitParams, versionRevision) == 302);
static_assert(offsetof(NUVMbAPIInitParams, useSystemProxy) == 304);
static_assert(offsetof(NUVMbAPIInitParams, proxyServer) == 308);
static_assert(offsetof(NUVMbAPIInitParams, proxyPort) == 436);
static_assert(offsetof(NUVMbAPIInitParams, proxyUser) == 438);
static_assert(offsetof(NUVMbAPIInitParams, proxyPassword) == 502);
static_assert(offsetof(NUVMbAPIInitParams, siteKind) == 822);
static_assert(offsetof(NUVMbAPIInitParams, reserved) == 824);
static_assert(offsetof(NUVMbAPIInitParams, siteName) == 1080);
static_assert(offsetof(NUVMbAPIInitParams, sitePassword) == 1208);
static_assert(offsetof(NUVMbAPIInitParams, reportEmail) == 1336);
static_assert(offsetof(NUVMbAPIInitParams, bigBoxWidth) == 1592);
static_assert(offsetof(NUVMbAPIInitParams, bigBoxHeight) == 1596);
static_assert(offsetof(NUVMbAPIInitParams, smallBoxWidth) == 1600);
static_assert(offsetof(NUVMbAPIInitParams, smallBoxHeight) == 1604);
static_assert(offsetof(NUVMbAPIInitParams, progress) == 1608);
static_assert(offsetof(NUVMbAPIInitParams, callerValue) == 1608 + sizeof(void*));
static_assert(offsetof(NUVMbAPIInitParams, language) == 1608 + 2 * sizeof(void*));

static_assert(sizeof(NUVMbAPIParams) == 2314);
static_assert(offsetof(NUVMbAPIParams, interfaceURL) == 4);
static_assert(offsetof(NUVMbAPIParams, carbonDir) == 1028);
static_assert(offsetof(NUVMbAPIParams, siteMode) == 1288);
static_assert(offsetof(NUVMbAPIParams, backupURL) == 1290);

static_assert(sizeof(MibUploadInfo) == 2076);
static_assert(offsetof(MibUploadInfo, maxUserCount) == 4);
static_assert(offsetof(MibUploadInfo, reserved) == 8);

// The header that the four catalogue records share.
template <class Record>
constexpr bool kHasRecordHeader = offsetof(Record, reserved1) == 4 &&
                                  offsetof(Record, fieldMask) == 12 &&
                                  offsetof(Record, reserved2) == 20;

static_assert(kHasRecordHeader<NMAProduct> && sizeof(NMAProduct) == 8806);
static_assert(sizeof(NMAProductCategory) == 105 && sizeof(NMAProductPrice) == 12);
static_assert(offsetof(NMAProduct, sku) == 28);
static_assert(offsetof(NMAProduct, name) == 49);
static_assert(offsetof(NMAProduct, category) == 150);
static_assert(offsetof(NMAProduct, category[0].langId) == 251);
static_assert(offsetof(NMAProduct, category[1]) == 255);
static_assert(offsetof(NMAProduct, category[2].langId) == 461);
static_assert(offsetof(NMAProduct, shortDescription) == 465);
static_assert(offsetof(NMAProduct, longDescription) == 4466);
static_assert(offsetof(NMAProduct, onSale) == 8467);
static_assert(offsetof(NMAProduct, quantityInStock) == 8471);
static_assert(offsetof(NMAProduct, quantityReorder) == 8475);
static_assert(offsetof(NMAProduct, show4OutOfStock) == 8479);
static_assert(offsetof(NMAProduct, weight) == 8483);
static_assert(offsetof(NMAProduct, height) == 8491);
static_assert(offsetof(NMAProduct, width) == 8499);
static_assert(offsetof(NMAProduct, length) == 8507);
static_assert(offsetof(NMAProduct, handlingSurcharge1st) == 8515);
static_assert(offsetof(NMAProduct, handlingSurchargeOthers) == 8523);
static_assert(offsetof(NMAProduct, taxRate) == 8531);
static_assert(offsetof(NMAProduct, price) == 8539);
static_assert(offsetof(NMAProduct, price[0].taxMode) == 8547);
static_assert(offsetof(NMAProduct, price[4]) == 8587);
static_assert(offsetof(NMAProduct, price[4].taxMode) == 8595);
static_assert(offsetof(NMAProduct, langId) == 8599);
static_assert(offsetof(NMAProduct, position) == 8603);
static_assert(offsetof(NMAProduct, imageBig) == 8607);
static_assert(offsetof(NMAProduct, imageSmall) == 8611);
static_assert(offsetof(NMAProduct, itemState) == 8615);
static_assert(offsetof(NMAProduct, itemComment) == 8619);
static_assert(offsetof(NMAProduct, daysToShipping) == 8669);
static_assert(offsetof(NMAProduct, discountGridCode) == 8673);
static_assert(offsetof(NMAProduct, categoryCode) == 8680);
static_assert(offsetof(NMAProduct, categoryCode[2]) == 8700);
static_assert(offsetof(NMAProduct, sell4OutOfStock) == 8710);
static_assert(offsetof(NMAProduct, stockScenario) == 8714);
static_assert(offsetof(NMAProduct, showDaysToShip) == 8715);
static_assert(offsetof(NMAProduct, showInStockNote) == 8719);
static_assert(offsetof(NMAProduct, showStockLevel) == 8723);
static_assert(offsetof(NMAProduct, show4OutOfStockOnly) == 8727);
static_assert(offsetof(NMAProduct, brand) == 8731);
static_assert(offsetof(NMAProduct, shipPrice) == 8782);
static_assert(offsetof(NMAProduct, ecoTaxTF) == 8790);
static_assert(offsetof(NMAProduct, ecoTaxTI) == 8798);

static_assert(sizeof(NMAAddress) == 410);
static_assert(offsetof(NMAAddress, city) == 256);
static_assert(offsetof(NMAAddress, state) == 307);
static_assert(offsetof(NMAAddress, zipCode) == 338);
static_assert(offsetof(NMAAddress, country) == 359);

static_assert(kHasRecordHeader<NMAUser> && sizeof(NMAUser) == 5836);
static_assert(offsetof(NMAUser, email) == 28);
static_assert(offsetof(NMAUser, firstName) == 79);
static_assert(offsetof(NMAUser, lastName) == 110);
static_assert(offsetof(NMAUser, password) == 161);
static_assert(offsetof(NMAUser, company) == 182);
static_assert(offsetof(NMAUser, address) == 233);
static_assert(offsetof(NMAUser, address.city) == 489);
static_assert(offsetof(NMAUser, address.state) == 540);
static_assert(offsetof(NMAUser, address.zipCode) == 571);
static_assert(offsetof(NMAUser, address.country) == 592);
static_assert(offsetof(NMAUser, phone) == 643);
static_assert(offsetof(NMAUser, fax) == 674);
static_assert(offsetof(NMAUser, billAddress) == 705);
static_assert(offsetof(NMAUser, billAddress.city) == 961);
static_assert(offsetof(NMAUser, billAddress.state) == 1012);
static_assert(offsetof(NMAUser, billAddress.zipCode) == 1043);
static_assert(offsetof(NMAUser, billAddress.country) == 1064);
static_assert(offsetof(NMAUser, removeFromNewsletter) == 1115);
static_assert(offsetof(NMAUser, comment) == 1119);
static_assert(offsetof(NMAUser, category) == 5120);
static_assert(offsetof(NMAUser, category[3]) == 5519);
static_assert(offsetof(NMAUser, itemState) == 5652);
static_assert(offsetof(NMAUser, itemComment) == 5656);
static_assert(offsetof(NMAUser, langId) == 5707);
static_assert(offsetof(NMAUser, vatNumber) == 5711);
static_assert(offsetof(NMAUser, priceIdx) == 5728);
static_assert(offsetof(NMAUser, discount) == 5732);
static_assert(offsetof(NMAUser, customerAccount) == 5740);
static_assert(offsetof(NMAUser, salesRepCode) == 5744);
static_assert(offsetof(NMAUser, discountGridCode) == 5751);
static_assert(offsetof(NMAUser, customerId) == 5758);
static_assert(offsetof(NMAUser, accountCode) == 5789);
static_assert(offsetof(NMAUser, mobilePhone) == 5805);

static_assert(kHasRecordHeader<NMASalesRep> && sizeof(NMASalesRep) == 189);
static_assert(offsetof(NMASalesRep, code) == 28);
static_assert(offsetof(NMASalesRep, firstName) == 35);
static_assert(offsetof(NMASalesRep, lastName) == 66);
static_assert(offsetof(NMASalesRep, email) == 117);
static_assert(offsetof(NMASalesRep, password) == 168);

static_assert(kHasRecordHeader<NMADiscountGrid> && sizeof(NMADiscountGrid) == 650);
static_assert(sizeof(NMADiscountColumn) == 112);
static_assert(offsetof(NMADiscountGrid, code) == 28);
static_assert(offsetof(NMADiscountGrid, name) == 35);
static_assert(offsetof(NMADiscountGrid, type) == 86);
static_assert(offsetof(NMADiscountGrid, column) == 90);
static_assert(offsetof(NMADiscountGrid, column[1].value[2]) == 90 + 112 + 8 + 16);

static_assert(sizeof(NMACustomer) == 1070);
static_assert(offsetof(NMACustomer, firstName) == 4);
static_assert(offsetof(NMACustomer, lastName) == 35);
static_assert(offsetof(NMACustomer, email) == 86);
static_assert(offsetof(NMACustomer, company) == 137);
static_assert(offsetof(NMACustomer, phone) == 188);
static_assert(offsetof(NMACustomer, fax) == 219);
static_assert(offsetof(NMACustomer, address) == 250);
static_assert(offsetof(NMACustomer, address.country) == 609);
static_assert(offsetof(NMACustomer, billAddress) == 660);
static_assert(offsetof(NMACustomer, billAddress.country) == 1019);

static_assert(sizeof(NMAOrder) == 7848);
static_assert(offsetof(NMAOrder, id) == 4);
static_assert(offsetof(NMAOrder, typePiece) == 8);
static_assert(offsetof(NMAOrder, orderDate) == 12);
static_assert(offsetof(NMAOrder, shippingName) == 44);
static_assert(offsetof(NMAOrder, shippingPrice) == 145);
static_assert(offsetof(NMAOrder, shippingTaxRate) == 153);
static_assert(offsetof(NMAOrder, paymentName) == 161);
static_assert(offsetof(NMAOrder, cardType) == 262);
static_assert(offsetof(NMAOrder, cardNumber) == 266);
static_assert(offsetof(NMAOrder, cardExpiresMonth) == 297);
static_assert(offsetof(NMAOrder, cardExpiresYear) == 301);
static_assert(offsetof(NMAOrder, cardHolderName) == 305);
static_assert(offsetof(NMAOrder, specialInstructions) == 356);
static_assert(offsetof(NMAOrder, totalPrice) == 4357);
static_assert(offsetof(NMAOrder, salesTaxesTotal) == 4365);
static_assert(offsetof(NMAOrder, grandTotalPrice) == 4373);
static_assert(offsetof(NMAOrder, orderStatusCode) == 4381);
static_assert(offsetof(NMAOrder, taxMode) == 4385);
static_assert(offsetof(NMAOrder, paymentProcessorCode) == 4389);
static_assert(offsetof(NMAOrder, discount) == 4393);
static_assert(offsetof(NMAOrder, customer) == 4401);
static_assert(offsetof(NMAOrder, customer.billAddress) == 5061);
static_assert(offsetof(NMAOrder, totalPaid) == 5471);
static_assert(offsetof(NMAOrder, internal) == 5479);
static_assert(offsetof(NMAOrder, tiersCode) == 5481);
static_assert(offsetof(NMAOrder, shippingCode) == 5497);
static_assert(offsetof(NMAOrder, paymentCode) == 5505);
static_assert(offsetof(NMAOrder, sourceId) == 5513);
static_assert(offsetof(NMAOrder, exchangeDate) == 5525);
static_assert(offsetof(NMAOrder, salesRepCode) == 5557);
static_assert(offsetof(NMAOrder, discountRate) == 5564);
static_assert(offsetof(NMAOrder, discountAmount) == 5572);
static_assert(offsetof(NMAOrder, shippingCountryName) == 5580);
static_assert(offsetof(NMAOrder, shippingCountryCode) == 5631);
static_assert(offsetof(NMAOrder, billingCountryName) == 5634);
static_assert(offsetof(NMAOrder, billingCountryCode) == 5685);
static_assert(offsetof(NMAOrder, mobilePhone) == 5688);
static_assert(offsetof(NMAOrder, userAgent) == 5719);
static_assert(offsetof(NMAOrder, idText) == 7767);
static_assert(offsetof(NMAOrder, customerIdText) == 7798);
static_assert(offsetof(NMAOrder, ecoTaxTI) == 7829);
static_assert(offsetof(NMAOrder, cardSecurityCode) == 7837);
static_assert(offsetof(NMAOrder, prefix) == 7844);

static_assert(sizeof(NMAOrderLine) == 1007);
static_assert(offsetof(NMAOrderLine, id) == 4);
static_assert(offsetof(NMAOrderLine, sku) == 8);
static_assert(offsetof(NMAOrderLine, defaultSku) == 49);
static_assert(offsetof(NMAOrderLine, name) == 90);
static_assert(offsetof(NMAOrderLine, quantity) == 191);
static_assert(offsetof(NMAOrderLine, price) == 195);
static_assert(offsetof(NMAOrderLine, taxRate) == 203);
static_assert(offsetof(NMAOrderLine, discount) == 211);
static_assert(offsetof(NMAOrderLine, customFieldName) == 219);
static_assert(offsetof(NMAOrderLine, customFieldValue) == 320);
static_assert(offsetof(NMAOrderLine, option1Name) == 471);
static_assert(offsetof(NMAOrderLine, option2Name) == 572);
static_assert(offsetof(NMAOrderLine, option1Value) == 673);
static_assert(offsetof(NMAOrderLine, option2Value) == 824);
static_assert(offsetof(NMAOrderLine, grossPrice) == 975);
static_assert(offsetof(NMAOrderLine, discountValue) == 983);
static_assert(offsetof(NMAOrderLine, exactQuantity) == 991);
static_assert(offsetof(NMAOrderLine, ecoTaxTI) == 999);

static_assert(sizeof(NMAVarPerso) == 1188);
static_assert(offsetof(NMAVarPerso, reserved) == 4);
static_assert(offsetof(NMAVarPerso, name) == 132);
static_assert(offsetof(NMAVarPerso, value) == 164);

static_assert(sizeof(NMASiteInfos) == 2076);
static_assert(offsetof(NMASiteInfos, maxUserCount) == 4);
static_assert(offsetof(NMASiteInfos, reserved) == 8);
static_assert(offsetof(NMASiteInfos, serverText) == 28);

}  // namespace
