// The orders reader, driven through the exported functions as a host drives them: an orders
// document in a file, every record read until the reader stops, then the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzInput.h"
#include "NUVMbAPI.h"

namespace {

// One context serves every input, as one serves a host from its start to its end.
NMAContext* Context() {
    static NMAContext* const context = [] {
        NUVMbAPIInitParams params{};
        params.byteCount = sizeof params;
        fuzz::Require(FillInitNUVMbAPI(&params, "fuzz", "", "fuzz") == 1);
        NMAContext* made = InitNUVMbAPI(&params);
        fuzz::Require(made != nullptr);
        return made;
    }();
    return context;
}

// A text is cut to its width minus one and padded with NUL bytes, so a host may read it as a C
// string.
template <size_t kWidth>
void RequireEnded(const char (&text)[kWidth]) {
    fuzz::Require(text[kWidth - 1] == '\0');
}

template <class... Texts>
void RequireEnded(const Texts&... texts) {
    (RequireEnded(texts), ...);
}

void RequireEnded(const NMAAddress& address) {
    RequireEnded(address.address, address.city, address.state, address.zipCode, address.country);
}

void RequireEnded(const NMAOrder& order) {
    RequireEnded(order.orderDate, order.shippingName, order.paymentName, order.cardNumber,
                 order.cardHolderName, order.specialInstructions, order.tiersCode,
                 order.shippingCode, order.paymentCode, order.sourceId, order.exchangeDate,
                 order.salesRepCode, order.shippingCountryName, order.shippingCountryCode,
                 order.billingCountryName, order.billingCountryCode, order.mobilePhone,
                 order.userAgent, order.idText, order.customerIdText, order.cardSecurityCode,
                 order.prefix);
    const NMACustomer& customer = order.customer;
    RequireEnded(customer.firstName, customer.lastName, customer.email, customer.company,
                 customer.phone, customer.fax);
    RequireEnded(customer.address);
    RequireEnded(customer.billAddress);
}

void RequireEnded(const NMAOrderLine& line) {
    RequireEnded(line.sku, line.defaultSku, line.name, line.customFieldName, line.customFieldValue,
                 line.option1Name, line.option2Name, line.option1Value, line.option2Value);
}

void RequireEnded(const NMAVarPerso& variable) {
    RequireEnded(variable.name, variable.value);
}

// A reader's answer is one of its three; a record delivered has its texts ended, and one that is
// not leaves the caller's whole structure zeroed.
template <class Record>
bool Delivered(int result, const Record& record) {
    fuzz::Require(result == NMA_RECORD_DELIVERED || result == NMA_RECORD_NONE_LEFT ||
                  result == NMA_RECORD_FAILED);
    if (result == NMA_RECORD_DELIVERED) {
        RequireEnded(record);
        return true;
    }
    fuzz::Require(std::ranges::all_of(std::as_bytes(std::span(&record, 1)),
                                      [](std::byte byte) { return byte == std::byte{0}; }));
    return false;
}

void ReadVariables(NMADownload* download) {
    NMAVarPerso variable;
    do {
        variable.byteCount = sizeof variable;
    } while (Delivered(NMAOrderGetNextVarPerso(download, &variable), variable));
}

void ReadAll(NMADownload* download) {
    NMAOrder order;
    for (;;) {
        order.byteCount = sizeof order;
        if (!Delivered(NMAOrderGetNextOrder(download, &order), order)) break;
        ReadVariables(download);
        NMAOrderLine line;
        for (;;) {
            line.byteCount = sizeof line;
            if (!Delivered(NMAOrderGetNextLine(download, &line), line)) break;
            ReadVariables(download);
        }
    }
    NMASiteInfos infos{};
    infos.byteCount = sizeof infos;
    const int result = NMAOrderGetSiteInfos(download, &infos);
    fuzz::Require(result == NMA_SUCCEEDED || result == NMA_FAILED);
    if (result == NMA_SUCCEEDED) RequireEnded(infos.serverText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile file("orders.xml");
    file.Write(std::span(data, size));

    NMADownload* download = NMAOrderBeginReadFile(Context(), file.Path().c_str(), "", "", 0);
    if (download == nullptr) return 0;
    ReadAll(download);
    NMAOrderEndReadFile(download);
    return 0;
}
