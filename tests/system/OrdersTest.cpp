/*
 * Drives the library's orders calls from the host's side and checks what reaches the host, down to
 * the byte. A typical test builds an answer with OrdersShop, offers it as a file or through a
 * ScriptedServer, begins a download, reads it with ReadAll and ends it. FullOrder on one side and
 * ExpectedOrder with ExpectedLines on the other describe the same order twice, as the shop writes
 * it and as the host must receive it, so a change to a field belongs on both sides. Other tests
 * cover cut answers, site errors, the sources of an answer, progress and the masked copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "platform/CodePage.h"
#include "platform/Folder.h"
#include "support/DeviceSettings.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "system/Host.h"
#include "system/OrdersShop.h"
#include "system/Shop.h"

namespace {

using orders::Encoding;
using support::Script;
using support::ScriptedServer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// ---- The host's side of a download: blocks, their bytes, and the records read in order.

// A block as a host prepares it: zeroed, with its byte count.
template <class Block>
Block Fresh() {
    // Cleared with memset rather than with an initialiser, because the blocks are compared as raw
    // bytes: an initialiser need not clear the padding between fields, and stray padding would
    // then count as a difference.
    Block block;
    std::memset(&block, 0, sizeof block);
    block.byteCount = sizeof block;
    return block;
}

template <class Block>
std::string BytesOf(const Block& block) {
    return {reinterpret_cast<const char*>(&block), sizeof block};
}

// Every byte of the block as expected; a failure names the runs of bytes that differ by their
// offsets.
template <class Block>
void ExpectSameBytes(const Block& actual, const Block& expected) {
    const std::string got = BytesOf(actual);
    const std::string want = BytesOf(expected);
    // A wrong offset early in a block can shift much of what follows, so the report stops after
    // six runs instead of flooding the log.
    constexpr int kRunsShown = 6;
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < kRunsShown; ++i) {
        if (got[i] == want[i]) continue;
        // Walks to the end of the run. If bytes 10 to 13 differ, end becomes 14 and the message
        // says 10 to 13; the outer loop then goes on at 15, since byte 14 is known to be equal or
        // past the end.
        size_t end = i;
        while (end < got.size() && got[end] != want[end]) ++end;
        ADD_FAILURE() << "bytes " << i << " to " << end - 1 << " are "
                      << testing::PrintToString(got.substr(i, end - i)) << ", not "
                      << testing::PrintToString(want.substr(i, end - i));
        ++shown;
        i = end;
    }
}

// Where two long texts part, with a little of each from there; empty when they are equal.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    // mismatch stops at the end of the shorter text, so a pure prefix gives an offset but no
    // differing character. For "abc" against "abcd" the offset is 3; the sizes differ, so the
    // texts are still reported as different.
    const auto [at, ignored] = std::ranges::mismatch(actual, expected);
    const auto offset = static_cast<size_t>(at - actual.begin());
    if (actual.size() == expected.size() && offset == actual.size()) return "";
    constexpr size_t kShown = 40;
    return "from byte " + std::to_string(offset) + " of " + std::to_string(actual.size()) + ": " +
           testing::PrintToString(actual.substr(offset, kShown)) + " where " +
           std::to_string(expected.size()) + " bytes have " +
           testing::PrintToString(expected.substr(offset, kShown));
}

// Puts a Windows-1252 text into a host field as the library does: cut to the width minus one and
// padded with NUL bytes.
template <size_t Width>
void Put(char (&field)[Width], const std::string& text) {
    // The field is cleared first and at most Width - 1 bytes are copied, so the last byte stays
    // NUL. "France" in a field of 4 becomes "Fra" and a NUL. The cut counts bytes, which are whole
    // characters in Windows-1252.
    std::memset(field, 0, Width);
    std::memcpy(field, text.data(), std::min(text.size(), Width - 1));
}

// A host field's text, up to its first NUL.
template <size_t Width>
std::string Text(const char (&field)[Width]) {
    // strnlen stops at the field's width, so a field that the library filled without a closing NUL
    // is not read past its end.
    return {field, strnlen(field, Width)};
}

// A line together with the variables that were read right after it, before the next line was asked
// for.
struct Line {
    NMAOrderLine line;
    std::vector<NMAVarPerso> variables;
};

// The order's own variables are kept apart from those of its lines, as the calls deliver them at
// different moments.
struct Order {
    NMAOrder order;
    std::vector<NMAVarPerso> variables;
    std::vector<Line> lines;
};

// What a host read, following the calling protocol, and the result that ended the reading.
struct Reading {
    std::vector<Order> orders;
    // Starts as "delivered", which no finished reading has: if ReadAll gives up on a reader that
    // does not end, a test that expects the end or a failure fails on this value too.
    int end = NMA_RECORD_DELIVERED;
};

// More records than any answer of these tests holds: a reader that never ends is a failure.
constexpr size_t kMostRecords = 50;

// Reads the variables of whichever record was delivered last, the order or one of its lines. The
// caller therefore has to call it directly after that record.
std::vector<NMAVarPerso> ReadVariables(NMADownload* download) {
    std::vector<NMAVarPerso> variables;
    // A fresh block for each call, so that bytes left from the variable before cannot pass for
    // ones that the library wrote, and the byte count is right again each time.
    for (auto variable = Fresh<NMAVarPerso>();
         NMAOrderGetNextVarPerso(download, &variable) == NMA_RECORD_DELIVERED;
         variable = Fresh<NMAVarPerso>()) {
        variables.push_back(variable);
        if (variables.size() > kMostRecords) {
            ADD_FAILURE() << "the variables do not end";
            break;
        }
    }
    return variables;
}

// The order of the calls matters: the order's variables are read before its first line, because
// once a line has been delivered NMAOrderGetNextVarPerso answers with that line's variables. The
// return value of the last call for an order is kept in end, so callers can tell a clean end from
// a failure.
Reading ReadAll(NMADownload* download) {
    Reading reading;
    while (reading.orders.size() <= kMostRecords) {
        Order order{Fresh<NMAOrder>(), {}, {}};
        reading.end = NMAOrderGetNextOrder(download, &order.order);
        if (reading.end != NMA_RECORD_DELIVERED) return reading;
        order.variables = ReadVariables(download);
        // The next line is asked for only after the variables of the current one have been read,
        // in the braces below; asking earlier would move on and lose them.
        for (auto line = Fresh<NMAOrderLine>();
             NMAOrderGetNextLine(download, &line) == NMA_RECORD_DELIVERED &&
             order.lines.size() <= kMostRecords;
             line = Fresh<NMAOrderLine>()) {
            order.lines.push_back({line, ReadVariables(download)});
        }
        reading.orders.push_back(std::move(order));
    }
    // Reached only after more than kMostRecords orders were delivered; the return inside the loop
    // is the normal way out.
    ADD_FAILURE() << "the orders do not end";
    return reading;
}

// The ids of the orders as the shop wrote them.
std::vector<std::string> IdsOf(const Reading& reading) {
    std::vector<std::string> ids;
    // Takes the id's text and not its number, so the ids are compared as strings such as "1".
    for (const Order& order : reading.orders) ids.push_back(Text(order.order.idText));
    return ids;
}

// A whole file read as a host reads it; null when the download could not begin.
std::optional<Reading> ReadOrdersFile(const host::Host& host, const std::string& path,
                                      unsigned flags = 0) {
    // The reading is complete before the handle is ended, and the records are copies in the host's
    // own structures, so the result outlives the download.
    NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", flags);
    if (download == nullptr) return std::nullopt;
    Reading reading = ReadAll(download);
    NMAOrderEndReadFile(download);
    return reading;
}

// Both URLs are set rather than left as nullopt, so that RegistryValues writes a value for each of
// them.
host::Settings WithoutShop() {
    host::Settings settings;
    settings.interfaceURL = "";
    settings.backupURL = "";
    return settings;
}

// The server has to exist already, since its URL goes into the registry when the Host is made. The
// path "/xml" is the one that a later test looks for in the request line.
host::Settings WithShop(const ScriptedServer& shop) {
    host::Settings settings;
    settings.interfaceURL = shop.Url("/xml");
    settings.backupURL = "";
    return settings;
}

// A file URL for a path of the scratch folder, in either system's form.
std::string FileUrl(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return (path.starts_with("/") ? "file://" : "file:///") + path;
}

// ---- The order with every field set.

constexpr char kCardNumber[] = "4970101122334455";
constexpr char kSecurityCode[] = "123";

// How the shop writes the card data.
enum class Secrets : uint8_t { Plain, InCData, Masked };

// The masked form is what the library's copies must hold in place of the secret, so an answer made
// with it serves as the expected copy.
std::string SecretText(const char* secret, Secrets form) {
    switch (form) {
        case Secrets::Plain: return secret;
        case Secrets::InCData: return std::string("<![CDATA[") + secret + "]]>";
        case Secrets::Masked: break;
    }
    return "***";
}

// How many characters the long texts add to their common start: enough to overflow their host
// fields, or none, for an answer that is quick to send in small pieces.
struct Padding {
    // Counted in added characters, not in field widths. FullOrder and ExpectedOrder add the same
    // number, and Put cuts the expected text, so the tests need not know how wide a field is.
    size_t shippingName;
    size_t instructions;
    size_t userAgent;
    size_t lastName;
};
constexpr Padding kOverflowing{120, 5000, 2100, 60};
constexpr Padding kNoPadding{0, 0, 0, 0};

// Every text is UTF-8 with accents, entities and characters beyond Latin-1, one beyond
// Windows-1252 too ("Łódź"); every number is set, and with the overflowing padding each text
// that can be is too long for its field.
std::string FullOrder(Secrets secrets, const Padding& padding) {
    // The texts mix three ways of writing a character: plain UTF-8, the references &#233; and
    // &#xE9;, and named entities such as &amp;. The blanks inside the id are intended: the number
    // must come out as 42 while the id's text keeps them. The variables stand here with "zone"
    // before "Accueil", so that the sorting by name shows. The second item leaves most of its
    // elements out, so its fields must stay zero.
    return std::string("<order id=\" 42 \">") +
           "<orderdate>2026-03-04 10:20:30</orderdate>"
           "<shippingname>" +
           "Colissimo « Expert » – livraison" + std::string(padding.shippingName, 'x') +
           "</shippingname><nuvshippingcode>COLI</nuvshippingcode>"
           "<nuvpaymentcode>CB</nuvpaymentcode><shippingprice>6.9</shippingprice>"
           "<shippingtaxrate>20</shippingtaxrate><paymentname>Carte bancaire</paymentname>"
           "<cctype>3</cctype><ccnumber>" +
           SecretText(kCardNumber, secrets) +
           "</ccnumber><ccexpiresmonth>11</ccexpiresmonth><ccexpiresyear>2029</ccexpiresyear>"
           "<ccholdername>Ren&#233; Th&#xE9;ry</ccholdername>"
           "<specialinstructions>" +
           "Sonner chez M. Dupré &amp; fils &lt;porte B&gt; — merci." +
           std::string(padding.instructions, 'y') +
           "</specialinstructions><totalprice>100.25</totalprice>"
           "<salestaxestotal>20.05</salestaxestotal><grandtotalprice>127.2</grandtotalprice>"
           "<orderstatuscode>2</orderstatuscode><taxmode>1</taxmode>"
           "<pmprocessorcode>9</pmprocessorcode><nuvremise>5.5</nuvremise>"
           "<nuvtypepiece>4</nuvtypepiece><nuvtotalpaid>127.2</nuvtotalpaid>"
           "<nuvinternal>513</nuvinternal><nuvsourceid>SRC-2026-0042</nuvsourceid>"
           "<nuvdatech>2026-03-05 08:00:00</nuvdatech><salesrepcode>REP12</salesrepcode>"
           "<discountrate>2.5</discountrate><discountamount>3.25</discountamount>"
           "<nuvuseragent>" +
           "Mozilla/5.0 (Büro)" + std::string(padding.userAgent, 'a') +
           "</nuvuseragent><totalecotaxti>0.42</totalecotaxti>"
           "<cccvv2>" +
           SecretText(kSecurityCode, secrets) +
           "</cccvv2><nuvprefix>WEBSHOP</nuvprefix>"
           "<customer id=\"88\" firstname=\"Zoë\" lastname=\"" +
           "Lefèvre-" + std::string(padding.lastName, 'z') +
           "\">"
           "<email>zoe@example.org</email><company>Œuvres &amp; Cie</company>"
           "<phone>0381223344</phone><fax>0381223345</fax>"
           "<address>12, rue de l’Église</address><city>Besançon</city><state>Doubs</state>"
           "<zipcode>25000</zipcode><country>France</country><countrycode>FR</countrycode>"
           "<billaddress>Via Roma 3</billaddress><billcity>Torino</billcity>"
           "<billstate>TO</billstate><billzipcode>10121</billzipcode>"
           "<billcountry>Italie</billcountry><billcountrycode>IT</billcountrycode>"
           "<nuvtierscode>C0042-CLIENT-ABCDEF</nuvtierscode>"
           "<nuvmobilephone>0611223344</nuvmobilephone>"
           "</customer>"
           "<nuvvarpersos><varperso name=\"zone\" value=\"Île-de-France\"/>"
           "<varperso name=\"Accueil\" value=\"Bleu nuit — mat\"/></nuvvarpersos>"
           "<items>"
           "<item id=\"7\" sku=\"SKU-1\" skudefault=\"SKU-D\" name=\"Chaise « Lyre » en hêtre\">"
           "<quantity>2.9</quantity><price>10.5</price><taxratevalue>20</taxratevalue>"
           "<nuvremise>1.5</nuvremise><grossprice>12.6</grossprice><discount>0.75</discount>"
           "<ecotaxti>0.3</ecotaxti><customfieldname>Gravure</customfieldname>"
           "<customfieldvalue>Prix 5 €</customfieldvalue><option1name>Couleur</option1name>"
           "<option1value>Rouge cerise</option1value><option2name>Ville</option2name>"
           "<option2value>Łódź</option2value>"
           "<nuvvarpersos><varperso name=\"emballage\" value=\"cadeau\"/></nuvvarpersos>"
           "</item>"
           "<item id=\"8\" sku=\"SKU-2\" name=\"Table basse\">"
           "<quantity>5000000000</quantity><price>80</price></item>"
           "</items></order>";
}

// The defaults give the hardest case, readable card data and overflowing texts. ExpectedOrder
// holds the real card number, so the masked form suits only comparisons of copies.
std::string FullAnswer(Encoding encoding, Secrets secrets = Secrets::Plain,
                       const Padding& padding = kOverflowing) {
    orders::Document document;
    document.orders = {FullOrder(secrets, padding)};
    return orders::Write(document, encoding);
}

// The full order as the host receives it: both countries in both forms at the end of the order,
// and the addresses with the form that the flags ask for.
NMAOrder ExpectedOrder(unsigned flags, const Padding& padding = kOverflowing) {
    // The flag changes just the country in the two addresses. The four separate country fields
    // further down are filled with name and code whatever the flag is.
    const bool codes = (flags & NMA_ORDERS_COUNTRY_CODES) != 0;
    // Starting from zeros means that a field with no assignment below is expected to be zero,
    // padding included.
    auto order = Fresh<NMAOrder>();
    order.id = 42;
    order.typePiece = 4;
    // The shop writes year, month, day; the host gets day, month, year, so 2026-03-04 is the
    // fourth of March and becomes 04/03/2026.
    Put(order.orderDate, "04/03/2026 10:20:30");
    Put(order.shippingName,
        u"Colissimo « Expert » – livraison"_ansi + std::string(padding.shippingName, 'x'));
    order.shippingPrice = 6.9;
    order.shippingTaxRate = 20;
    Put(order.paymentName, "Carte bancaire");
    order.cardType = 3;
    Put(order.cardNumber, kCardNumber);
    order.cardExpiresMonth = 11;
    order.cardExpiresYear = 2029;
    // The shop wrote both accents as character references, one decimal and one hexadecimal; the
    // host must get the characters themselves.
    Put(order.cardHolderName, u"René Théry"_ansi);
    Put(order.specialInstructions, u"Sonner chez M. Dupré & fils <porte B> — merci."_ansi +
                                       std::string(padding.instructions, 'y'));
    order.totalPrice = 100.25;
    order.salesTaxesTotal = 20.05;
    order.grandTotalPrice = 127.2;
    order.orderStatusCode = 2;
    order.taxMode = 1;
    order.paymentProcessorCode = 9;
    order.discount = 5.5;

    NMACustomer& customer = order.customer;
    customer.id = 88;
    Put(customer.firstName, u"Zoë"_ansi);
    Put(customer.lastName, u"Lefèvre-"_ansi + std::string(padding.lastName, 'z'));
    Put(customer.email, "zoe@example.org");
    Put(customer.company, u"Œuvres & Cie"_ansi);
    Put(customer.phone, "0381223344");
    Put(customer.fax, "0381223345");
    Put(customer.address.address, u"12, rue de l’Église"_ansi);
    Put(customer.address.city, u"Besançon"_ansi);
    Put(customer.address.state, "Doubs");
    Put(customer.address.zipCode, "25000");
    // With the flag, the delivery address says "FR" in place of "France".
    Put(customer.address.country, codes ? "FR" : "France");
    Put(customer.billAddress.address, "Via Roma 3");
    Put(customer.billAddress.city, "Torino");
    Put(customer.billAddress.state, "TO");
    Put(customer.billAddress.zipCode, "10121");
    Put(customer.billAddress.country, codes ? "IT" : "Italie");

    order.totalPaid = 127.2;
    order.internal = 513;
    Put(order.tiersCode, "C0042-CLIENT-ABCDEF");
    Put(order.shippingCode, "COLI");
    Put(order.paymentCode, "CB");
    Put(order.sourceId, "SRC-2026-0042");
    Put(order.exchangeDate, "05/03/2026 08:00:00");
    Put(order.salesRepCode, "REP12");
    order.discountRate = 2.5;
    order.discountAmount = 3.25;
    Put(order.shippingCountryName, "France");
    Put(order.shippingCountryCode, "FR");
    Put(order.billingCountryName, "Italie");
    Put(order.billingCountryCode, "IT");
    Put(order.mobilePhone, "0611223344");
    Put(order.userAgent, u"Mozilla/5.0 (Büro)"_ansi + std::string(padding.userAgent, 'a'));
    // The text form keeps the blanks around the number, while order.id above is the plain 42.
    Put(order.idText, " 42 ");
    Put(order.customerIdText, "88");
    order.ecoTaxTI = 0.42;
    Put(order.cardSecurityCode, kSecurityCode);
    Put(order.prefix, "WEBSHOP");
    return order;
}

std::vector<NMAOrderLine> ExpectedLines() {
    auto chair = Fresh<NMAOrderLine>();
    chair.id = 7;
    Put(chair.sku, "SKU-1");
    Put(chair.defaultSku, "SKU-D");
    Put(chair.name, u"Chaise « Lyre » en hêtre"_ansi);
    // 2.9 is cut to 2, not rounded to 3; the full value is kept in exactQuantity.
    chair.quantity = 2;
    chair.price = 10.5;
    chair.taxRate = 20;
    chair.discount = 1.5;
    Put(chair.customFieldName, "Gravure");
    Put(chair.customFieldValue, u"Prix 5 €"_ansi);
    Put(chair.option1Name, "Couleur");
    Put(chair.option2Name, "Ville");
    Put(chair.option1Value, "Rouge cerise");
    // Windows-1252 has ó but neither Ł nor ź, so "Łódź" arrives as "?ód?".
    Put(chair.option2Value, u"?ód?"_ansi);
    chair.grossPrice = 12.6;
    chair.discountValue = 0.75;
    chair.exactQuantity = 2.9;
    chair.ecoTaxTI = 0.3;

    // The fields not set here, such as the default sku, the options and the tax rate, have no
    // element in the answer and must come out as zeros.
    auto table = Fresh<NMAOrderLine>();
    table.id = 8;
    Put(table.sku, "SKU-2");
    Put(table.name, "Table basse");
    // Beyond an int: held to its range.
    table.quantity = 2147483647;
    table.price = 80;
    // 5000000000 does not fit the whole-number field, yet this one must hold it unchanged.
    table.exactQuantity = 5e9;
    return {chair, table};
}

NMAVarPerso Variable(const std::string& name, const std::string& value) {
    auto variable = Fresh<NMAVarPerso>();
    Put(variable.name, name);
    Put(variable.value, value);
    return variable;
}

void ExpectSameVariables(const std::vector<NMAVarPerso>& actual,
                         const std::vector<NMAVarPerso>& expected) {
    // Stops here when the counts differ, since the loop indexes both lists with the same number.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("variable " + std::to_string(i));
        ExpectSameBytes(actual[i], expected[i]);
    }
}

void ExpectFullOrder(const Reading& reading, unsigned flags = 0,
                     const Padding& padding = kOverflowing) {
    EXPECT_EQ(reading.end, NMA_RECORD_NONE_LEFT);
    // Needed before the access to the first order: a failed download would otherwise read past an
    // empty list. A fatal failure leaves only this function, not the test that called it.
    ASSERT_EQ(reading.orders.size(), 1u);
    const Order& order = reading.orders[0];
    ExpectSameBytes(order.order, ExpectedOrder(flags, padding));
    // In the order of their names, letter case aside.
    ExpectSameVariables(order.variables, {Variable("Accueil", u"Bleu nuit — mat"_ansi),
                                          Variable("zone", u"Île-de-France"_ansi)});
    const std::vector<NMAOrderLine> lines = ExpectedLines();
    // As above, the count has to be right before the lines are indexed, here and in the two checks
    // after the loop.
    ASSERT_EQ(order.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ExpectSameBytes(order.lines[i].line, lines[i]);
    }
    ExpectSameVariables(order.lines[0].variables, {Variable("emballage", "cadeau")});
    // The second item has no variables element, so its list must be empty and must not repeat the
    // first line's "emballage".
    ExpectSameVariables(order.lines[1].variables, {});
}

// ---- Records and their fields.

TEST(Orders, EveryFieldReachesTheHostInTheCountryFormThatItAsksFor) {
    const support::ScratchFolder scratch;
    const std::string path = scratch.AddFile("orders.xml", FullAnswer(Encoding::Utf8));
    host::Host host(WithoutShop());
    // One host reads the same file with both flag values in turn, so the second pass also shows
    // that the first download left nothing behind that changes a later one.
    for (const unsigned flags : {0u, unsigned{NMA_ORDERS_COUNTRY_CODES}}) {
        SCOPED_TRACE(flags);
        const auto reading = ReadOrdersFile(host, path, flags);
        ASSERT_TRUE(reading) << host.ErrorText();
        ExpectFullOrder(*reading, flags);
    }
}

TEST(Orders, EachCharacterSetOfTheAnswerGivesTheSameTexts) {
    const support::ScratchFolder scratch;
    host::Host host(WithoutShop());
    // What an encoding lacks is written as a reference: the euro sign is one byte in Windows-1252
    // but &#8364; in Latin-1. Each form must lead to the same expected bytes, so no encoding needs
    // expectations of its own.
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Latin1, Encoding::Windows1252,
                                    Encoding::Utf16LittleEndian, Encoding::Utf16BigEndian}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const auto reading =
            ReadOrdersFile(host, scratch.AddFile("orders.xml", FullAnswer(encoding)));
        ASSERT_TRUE(reading) << host.ErrorText();
        ExpectFullOrder(*reading);
    }
}

TEST(Orders, TheRecordsComeInTheCallingOrder) {
    const support::ScratchFolder scratch;
    orders::Document document;
    // The second order has no lines, which makes the step from its variables to the end of its
    // lines visible.
    document.orders = {orders::SmallOrder(1, 2), orders::SmallOrder(2, 0)};
    const std::string path = scratch.AddFile("orders.xml", orders::Write(document, Encoding::Utf8));
    host::Host host(WithoutShop());
    NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0);
    ASSERT_NE(download, nullptr) << host.ErrorText();

    enum class Call : uint8_t { Order, Line, Variable };
    struct Step {
        Call call;
        int result;
        std::string record;  // the order's id, the line's sku, or the variable as name=value
    };
    // Each row is one call, made in this sequence on one download. Before the first order there is
    // nothing to give. After an order, variables are that order's; after a line, they are that
    // line's. When the lines have run out, the variables are exhausted too and do not fall back to
    // the order's. Order 2 starts afresh, and after the last order each reader keeps answering
    // that nothing is left.
    const Step steps[] = {
        {Call::Line, NMA_RECORD_NONE_LEFT, ""},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Order, NMA_RECORD_DELIVERED, "1"},
        {Call::Variable, NMA_RECORD_DELIVERED, "source=web 1"},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Line, NMA_RECORD_DELIVERED, "1-1"},
        {Call::Variable, NMA_RECORD_DELIVERED, "line=1-1"},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Line, NMA_RECORD_DELIVERED, "1-2"},
        {Call::Variable, NMA_RECORD_DELIVERED, "line=1-2"},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Line, NMA_RECORD_NONE_LEFT, ""},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Order, NMA_RECORD_DELIVERED, "2"},
        {Call::Variable, NMA_RECORD_DELIVERED, "source=web 2"},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Line, NMA_RECORD_NONE_LEFT, ""},
        {Call::Order, NMA_RECORD_NONE_LEFT, ""},
        {Call::Line, NMA_RECORD_NONE_LEFT, ""},
        {Call::Variable, NMA_RECORD_NONE_LEFT, ""},
        {Call::Order, NMA_RECORD_NONE_LEFT, ""},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("call " + std::to_string(i));
        int result = 0;
        // The three kinds of call are brought to one form, a text and raw bytes, so the checks
        // after the switch serve them all.
        std::string record;
        std::string bytes;
        uint32_t byteCount = 0;
        switch (step.call) {
            case Call::Order: {
                auto order = Fresh<NMAOrder>();
                result = NMAOrderGetNextOrder(download, &order);
                record = Text(order.idText);
                byteCount = order.byteCount;
                bytes = BytesOf(order);
                break;
            }
            case Call::Line: {
                auto line = Fresh<NMAOrderLine>();
                result = NMAOrderGetNextLine(download, &line);
                record = Text(line.sku);
                byteCount = line.byteCount;
                bytes = BytesOf(line);
                break;
            }
            case Call::Variable: {
                auto variable = Fresh<NMAVarPerso>();
                result = NMAOrderGetNextVarPerso(download, &variable);
                // On an empty answer only the name is taken, so that it compares equal to the
                // empty text in the table and not to a lone '='.
                record = result == NMA_RECORD_DELIVERED
                             ? Text(variable.name) + '=' + Text(variable.value)
                             : Text(variable.name);
                byteCount = variable.byteCount;
                bytes = BytesOf(variable);
                break;
            }
        }
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(record, step.record);
        if (step.result == NMA_RECORD_DELIVERED) {
            // A delivered record keeps the host's byte count, which here is the whole size.
            EXPECT_EQ(byteCount, bytes.size());
        } else {
            // The whole structure zeroed, its byte count included.
            EXPECT_EQ(bytes, std::string(bytes.size(), '\0'));
        }
    }
    // Running out of records is no error, however often it happened above.
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_NONE);
    NMAOrderEndDownload(download);
}

TEST(Orders, TheByteCountBoundsWhatIsWrittenAndBadCountsAreRefused) {
    const support::ScratchFolder scratch;
    const std::string path = scratch.AddFile("orders.xml", FullAnswer(Encoding::Utf8));
    host::Host host(WithoutShop());
    NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0);
    ASSERT_NE(download, nullptr) << host.ErrorText();
    // A pattern other than zero, so that a byte cleared by the library can be told from one that
    // it left alone.
    constexpr char kUntouched = 0x5A;

    // Refusals come first: none of them takes the order away.
    struct Refusal {
        const char* what;
        uint32_t byteCount;
    };
    for (const Refusal& refusal :
         {Refusal{"a count of 0", 0}, Refusal{"one byte too many", sizeof(NMAOrder) + 1}}) {
        SCOPED_TRACE(refusal.what);
        NMAOrder order;
        std::memset(&order, kUntouched, sizeof order);
        // Set after the fill, which would overwrite it. The copy taken next includes this count,
        // so a refused call may not even correct it.
        order.byteCount = refusal.byteCount;
        const std::string before = BytesOf(order);
        EXPECT_EQ(NMAOrderGetNextOrder(download, &order), NMA_RECORD_FAILED);
        EXPECT_EQ(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
        EXPECT_EQ(BytesOf(order), before);
    }
    // A null block must be refused in the same way, again without using up the order.
    EXPECT_EQ(NMAOrderGetNextOrder(download, nullptr), NMA_RECORD_FAILED);

    // A host that knows only the first 100 bytes of the order gets those.
    constexpr uint32_t kShortCount = 100;
    // The same download goes on: that the first order arrives here proves that the refused calls
    // did not consume it.
    NMAOrder order;
    std::memset(&order, kUntouched, sizeof order);
    order.byteCount = kShortCount;
    EXPECT_EQ(NMAOrderGetNextOrder(download, &order), NMA_RECORD_DELIVERED);
    NMAOrder expected = ExpectedOrder(0);
    // The expected block is a whole order with two changes: it carries the host's count of 100,
    // and from byte 100 on it holds the fill pattern, since the library must not write there.
    expected.byteCount = kShortCount;
    std::memset(reinterpret_cast<char*>(&expected) + kShortCount, kUntouched,
                sizeof expected - kShortCount);
    ExpectSameBytes(order, expected);

    // The line and variable readers refuse the same counts.
    NMAOrderLine line;
    std::memset(&line, kUntouched, sizeof line);
    // One byte more than the structure has, the smallest count that is too large.
    line.byteCount = sizeof line + 1;
    EXPECT_EQ(NMAOrderGetNextLine(download, &line), NMA_RECORD_FAILED);
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
    EXPECT_EQ(NMAOrderGetNextLine(download, nullptr), NMA_RECORD_FAILED);
    NMAVarPerso variable;
    std::memset(&variable, kUntouched, sizeof variable);
    // The other bad count, 0, is tried on the variable reader.
    variable.byteCount = 0;
    EXPECT_EQ(NMAOrderGetNextVarPerso(download, &variable), NMA_RECORD_FAILED);
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
    EXPECT_EQ(NMAOrderGetNextVarPerso(download, nullptr), NMA_RECORD_FAILED);
    // ... and nothing was taken from the order meanwhile.
    const std::vector<NMAVarPerso> variables = ReadVariables(download);
    // "Accueil" and "zone" of the order are both still to come, so neither the refused line call
    // nor the refused variable call moved the position.
    EXPECT_EQ(variables.size(), 2u);
    // The block still has the refused count in it, so it is made anew before the real call.
    line = Fresh<NMAOrderLine>();
    EXPECT_EQ(NMAOrderGetNextLine(download, &line), NMA_RECORD_DELIVERED);
    EXPECT_EQ(Text(line.sku), "SKU-1");
    NMAOrderEndReadFile(download);
}

TEST(Orders, NullHandlesAreRefused) {
    const support::ScratchFolder scratch;
    // The file is a good one, so the null context alone is the reason for the refusal below.
    const std::string path = scratch.AddFile("orders.xml", FullAnswer(Encoding::Utf8));
    EXPECT_EQ(NMAOrderBeginDownload(nullptr, "", "", 0), nullptr);
    EXPECT_EQ(NMAOrderBeginReadFile(nullptr, path.c_str(), "", "", 0), nullptr);
    auto order = Fresh<NMAOrder>();
    EXPECT_EQ(NMAOrderGetNextOrder(nullptr, &order), NMA_RECORD_FAILED);
    auto line = Fresh<NMAOrderLine>();
    EXPECT_EQ(NMAOrderGetNextLine(nullptr, &line), NMA_RECORD_FAILED);
    auto variable = Fresh<NMAVarPerso>();
    EXPECT_EQ(NMAOrderGetNextVarPerso(nullptr, &variable), NMA_RECORD_FAILED);
    auto infos = Fresh<NMASiteInfos>();
    EXPECT_EQ(NMAOrderGetSiteInfos(nullptr, &infos), NMA_FAILED);
    // Ending a null download must simply return; the test passes by getting beyond these two
    // calls.
    NMAOrderEndDownload(nullptr);
    NMAOrderEndReadFile(nullptr);
}

TEST(Orders, TheSiteInfosAreWrittenWithinTheByteCount) {
    const support::ScratchFolder scratch;
    orders::Document document;
    document.serverText = "Boutique de l’été";
    document.maxUserCount = 40;
    // In Windows-1252 the curly apostrophe and the accents are single bytes, both in the file and
    // in the host's field.
    const std::string path =
        scratch.AddFile("orders.xml", orders::Write(document, Encoding::Windows1252));
    host::Host host(WithoutShop());
    NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0);
    ASSERT_NE(download, nullptr) << host.ErrorText();
    constexpr char kUntouched = 0x5A;

    struct Case {
        uint32_t byteCount;
        int result;
        std::string written;  // the bytes after the count; empty: none
    };
    const std::string whole = u"Boutique de l’été"_ansi;
    // What follows the count: the user count 40, which is 0x28 with its low byte first, then 20
    // zero bytes. The length 4 is given because the text would otherwise end at its first NUL.
    const std::string header = std::string("\x28\0\0\0", 4) + std::string(20, '\0');
    // With a count of 30, 4 bytes go to the count itself and 24 to the header, which leaves 2 for
    // the text: "Bo", without a closing NUL. With 6, only the first 2 bytes of the user count fit.
    // Counts of 0 and of one byte too many are refused.
    const Case cases[] = {
        {sizeof(NMASiteInfos), NMA_SUCCEEDED,
         header + whole + std::string(sizeof(NMASiteInfos::serverText) - whole.size(), '\0')},
        // The text cut where the count ends.
        {30, NMA_SUCCEEDED, header + whole.substr(0, 2)},
        {6, NMA_SUCCEEDED, header.substr(0, 2)},
        {0, NMA_FAILED, ""},
        {sizeof(NMASiteInfos) + 1, NMA_FAILED, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.byteCount);
        NMASiteInfos infos;
        std::memset(&infos, kUntouched, sizeof infos);
        infos.byteCount = test.byteCount;
        // Taken after the count is set, so it shows the block as the host hands it over.
        std::string expected = BytesOf(infos);
        // Lays the expected bytes over the pattern directly behind the count. In the refused cases
        // the text is empty, so nothing is replaced and the block must come back as it was.
        expected.replace(sizeof infos.byteCount, test.written.size(), test.written);

        EXPECT_EQ(NMAOrderGetSiteInfos(download, &infos), test.result);
        EXPECT_EQ(BytesOf(infos), expected);
        if (test.result == NMA_FAILED) {
            EXPECT_EQ(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
        }
    }
    // Asked for at any time: the download goes on.
    EXPECT_EQ(ReadAll(download).end, NMA_RECORD_NONE_LEFT);
    NMAOrderEndReadFile(download);
}

// ---- Answers that end early, fail or carry errors.

TEST(Orders, AnAnswerCutShortNeverEndsAsIfWhole) {
    const support::ScratchFolder scratch;
    host::Host host(WithoutShop());
    orders::Document document;
    // Two orders, so that a cut can fall before, inside, between and after them.
    document.orders = {orders::SmallOrder(1, 1), orders::SmallOrder(2, 1)};
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16LittleEndian}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const std::string answer = orders::Write(document, encoding);
        // Offsets in characters of the narrowed answer, a character being one unit.
        const std::string narrow = orders::Narrow(answer, encoding);
        // 1 for the UTF-8 answer, whose texts are pure ASCII, and 2 for UTF-16. It converts
        // positions in the narrowed text into byte offsets in the answer.
        const size_t unit = answer.size() / narrow.size();
        const auto endOf = [&](const std::string& tag, size_t from = 0) {
            // The result is a byte offset just behind the tag, while from counts characters of the
            // narrowed text. That is why a byte offset is divided by unit before it is passed in
            // again.
            return (narrow.find(tag, from) + tag.size()) * unit;
        };
        // The end of the opening tag of the orders element. From here on the library knows the
        // version, and a cut answer must begin and then fail while it is read.
        const size_t headerEnd = (narrow.find('>', narrow.find("<orders")) + 1) * unit;
        const size_t firstOrderEnd = endOf("</order>");
        const size_t secondOrderEnd = endOf("</order>", firstOrderEnd / unit);
        // Only a line break follows this tag, so cuts inside that break still count as a whole
        // answer.
        const size_t wholeEnd = endOf("</response>");
        // Each failure must record its own error: before each try the last error is one that
        // no answer gives, a site information block refused.
        NMADownload* marker = NMAOrderBeginReadFile(
            host.Context(), scratch.AddFile("whole.xml", answer).c_str(), "", "", 0);
        ASSERT_NE(marker, nullptr) << host.ErrorText();
        // Zeroed, so its byte count is 0 and each call with it is refused with
        // NMA_ERROR_BAD_INTERFACE_VERSION.
        NMASiteInfos refused{};

        // Tries each possible cut, from an empty file up to the complete answer, which serves as
        // the good case.
        for (size_t length = 0; length <= answer.size(); ++length) {
            SCOPED_TRACE(length);
            // Sets the last error to the marker value again. If a failure below recorded nothing,
            // that value would still be there and the check for it would fail.
            EXPECT_EQ(NMAOrderGetSiteInfos(marker, &refused), NMA_FAILED);
            const std::string path = scratch.AddFile("cut.xml", answer.substr(0, length));
            NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0);
            if (download == nullptr) {
                // Only an answer cut before its orders' header may fail to begin.
                EXPECT_LT(length, headerEnd);
                EXPECT_NE(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
                continue;
            }
            const Reading reading = ReadAll(download);
            const size_t whole =
                (length >= firstOrderEnd ? 1 : 0) + (length >= secondOrderEnd ? 1 : 0);
            EXPECT_EQ(reading.orders.size(), whole);
            if (length >= wholeEnd) {
                EXPECT_EQ(reading.end, NMA_RECORD_NONE_LEFT);
            } else {
                EXPECT_EQ(reading.end, NMA_RECORD_FAILED);
                EXPECT_NE(host.ErrorCode(), NMA_ERROR_BAD_INTERFACE_VERSION);
                // The failure stays.
                auto order = Fresh<NMAOrder>();
                EXPECT_EQ(NMAOrderGetNextOrder(download, &order), NMA_RECORD_FAILED);
                EXPECT_EQ(NMAOrderGetNextOrder(download, &order), NMA_RECORD_FAILED);
                auto line = Fresh<NMAOrderLine>();
                // No order is current after the failure, so there are no lines, although the call
                // itself is no failure.
                EXPECT_EQ(NMAOrderGetNextLine(download, &line), NMA_RECORD_NONE_LEFT);
            }
            // What was delivered is whole.
            for (size_t i = 0; i < reading.orders.size(); ++i) {
                const Order& order = reading.orders[i];
                const std::string id = std::to_string(i + 1);
                EXPECT_EQ(Text(order.order.idText), id);
                EXPECT_EQ(order.lines.size(), 1u);
                // Without a line the next check would read past the list; the failure has been
                // recorded by then.
                if (order.lines.empty()) continue;
                EXPECT_EQ(Text(order.lines[0].line.sku), id + "-1");
                EXPECT_EQ(order.lines[0].variables.size(), 1u);
            }
            NMAOrderEndReadFile(download);
            // Ends the loop at the first length that fails, as the lengths after it would most
            // likely repeat the same message many times.
            if (HasFailure()) break;
        }
        // The marker stays open through the whole loop, because each round needs it to set the
        // last error.
        NMAOrderEndReadFile(marker);
    }
}

TEST(Orders, AnHttpAnswerCutShortIsAFailure) {
    orders::Document document;
    document.orders = {orders::SmallOrder(1, 1), orders::SmallOrder(2, 1)};
    const std::string body = orders::Write(document, Encoding::Utf8);
    // Both orders are complete in this text; only the closing tags of the task and the response
    // are missing.
    const std::string cut = body.substr(0, body.find("</task>"));
    // The header announces the full length. The document ends in 33 bytes of closing tags and line
    // breaks, so cutting 30 leaves the first 3 characters of the closing "orders" tag, and both
    // orders are still whole.
    const std::string announced = orders::HttpAnswer(body);
    struct Case {
        const char* what;
        std::string answer;
    };
    const Case cases[] = {
        {"closed before the end of the document",
         orders::HttpAnswer(cut, orders::Length::UntilClose)},
        {"closed before the announced length", announced.substr(0, announced.size() - 30)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ScriptedServer shop({shop::Exchange(test.answer)});
        host::Host host(WithShop(shop));
        NMADownload* download = NMAOrderBeginDownload(host.Context(), "", "", 0);
        ASSERT_NE(download, nullptr) << host.ErrorText();
        const Reading reading = ReadAll(download);
        // Orders that arrived whole are delivered even so; the failure comes at the call after
        // them, where a clean end would otherwise be reported.
        EXPECT_THAT(IdsOf(reading), ElementsAre("1", "2"));
        EXPECT_EQ(reading.end, NMA_RECORD_FAILED);
        EXPECT_NE(host.ErrorCode(), NMA_ERROR_NONE);
        NMAOrderEndDownload(download);
    }
}

TEST(Orders, EachSiteErrorReachesTheHostInItsLanguage) {
    // Puts the errors behind the orders, where the library meets them only after the host has read
    // both orders.
    const auto withOrders = [](uint32_t status, const std::string& afterOrders) {
        orders::Document document;
        document.status = status;
        document.orders = {orders::SmallOrder(1, 1), orders::SmallOrder(2, 0)};
        document.afterOrders = afterOrders;
        return document;
    };
    // An empty version makes Write leave the orders element out, so the text given here is all
    // that the task holds.
    const auto withoutOrders = [](uint32_t status, const std::string& inside) {
        orders::Document document;
        document.status = status;
        document.ordersVersion = "";
        document.beforeOrders = inside;
        return document;
    };
    orders::Document secondVersion;
    secondVersion.ordersVersion = "2";
    secondVersion.orders = {orders::SmallOrder(1, 1)};

    // begins tells whether the download starts at all. Where it does not, orderCount and end are
    // not looked at, and the error has to be there straight after the refused begin.
    struct Case {
        const char* what;
        orders::Document document;
        bool begins;
        size_t orderCount;
        int end;  // the result of the last NMAOrderGetNextOrder
        int code;
        const char* french;
        const char* german;
    };
    // Two errors in one answer: 30 is told in the library's own words, while 99 shows the text
    // that the shop sent in msg.
    const char* tooMany = "<errors><error code=\"30\"/><error code=\"99\" msg=\"Quota\"/></errors>";
    // The task's status decides the error code when errors follow the orders: status 3 gives
    // NMA_ERROR_SITE, and status 1 with the same kind of element gives NMA_ERROR_INTERNAL. In both
    // cases the two orders are delivered first. The last case shows that other elements after the
    // orders do no harm.
    const Case cases[] = {
        {"no orders and no error", withoutOrders(1, ""), true, 0, NMA_RECORD_NONE_LEFT,
         NMA_ERROR_NONE, "", ""},
        {"a failure before any order", withoutOrders(3, "<errors><error code=\"10\"/></errors>"),
         false, 0, 0, NMA_ERROR_SITE,
         u"Le serveur distant a renvoyé une erreur : \r\n Nom du site invalide"_ansi,
         u"Der Mibelo-Server hat einen Fehler zurückgesandt :\r\n Ungültiger Site-Name"_ansi},
        {"orders of another version", secondVersion, false, 0, 0, NMA_ERROR_BAD_VERSION,
         u"La version de la réponse n'est pas correcte !"_ansi,
         u"Die Version der Antwort ist nicht korrekt !"_ansi},
        {"a failure with errors after the orders", withOrders(3, tooMany), true, 2,
         NMA_RECORD_FAILED, NMA_ERROR_SITE,
         u"Le serveur distant a renvoyé une erreur : \r\n Trop de commandes à récupérer sur une "
         u"unique transaction. Réduisez le nombre en utilisant le filtre de date.\r\n Quota"_ansi,
         u"Der Mibelo-Server hat einen Fehler zurückgesandt :\r\n Zu viele Bestellungen für eine "
         u"einzige Übertragung. Verringern Sie ihre Zahl mit dem Datumsfilter.\r\n Quota"_ansi},
        {"a success with errors after the orders",
         withOrders(1, "<errors><error code=\"10\"/></errors>"), true, 2, NMA_RECORD_FAILED,
         NMA_ERROR_INTERNAL,
         u"Le serveur distant a renvoyé une erreur : \r\n Nom du site invalide"_ansi,
         u"Der Mibelo-Server hat einen Fehler zurückgesandt :\r\n Ungültiger Site-Name"_ansi},
        {"a file and hosts after the orders",
         withOrders(1,
                    "<file name=\"orders.zip\" pw=\"x\"/><hosts><host id=\"1\" "
                    "protocol=\"http\" address=\"127.0.0.1\" file=\"up\"/></hosts>"),
         true, 2, NMA_RECORD_NONE_LEFT, NMA_ERROR_NONE, "", ""},
    };
    const support::ScratchFolder scratch;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string path =
            scratch.AddFile("orders.xml", orders::Write(test.document, Encoding::Utf8));
        // A new host for each case, so that the last error cannot come from the case before.
        host::Host host(WithoutShop());
        NMADownload* download = NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0);
        EXPECT_EQ(download != nullptr, test.begins);
        if (download != nullptr) {
            const Reading reading = ReadAll(download);
            EXPECT_EQ(reading.orders.size(), test.orderCount);
            EXPECT_EQ(reading.end, test.end);
            // Only a failure is asked for a second time; it must stay and not turn into a clean
            // end.
            if (test.end == NMA_RECORD_FAILED) {
                // Reported again.
                auto order = Fresh<NMAOrder>();
                EXPECT_EQ(NMAOrderGetNextOrder(download, &order), NMA_RECORD_FAILED);
            }
            NMAOrderEndReadFile(download);
        }
        // Checked after the download is ended, so ending it must leave the last error as it was.
        EXPECT_EQ(host.ErrorCode(), test.code);
        if (test.code != NMA_ERROR_NONE) {
            EXPECT_EQ(host.ErrorText(), host::InGerman() ? test.german : test.french);
        }
    }
}

// ---- Where the answer comes from.

TEST(Orders, TheDownloadAsksForTheOrdersBetweenTheDatesAndReportsItsProgress) {
    struct Case {
        const char* from;
        const char* to;
        std::string filter;  // empty: the request has none
    };
    // Both ways of writing a date are taken, and the request has them in one form. A date without
    // a time starts at midnight, and 18:00 stays 18:00 with the offset +01:00 behind it.
    const Case cases[] = {
        {"2026-12-01", "31/12/2026 18:00",
         "<filter datebegin=\"2026-12-01T00:00:00+01:00\" "
         "dateend=\"2026-12-31T18:00:00+01:00\"/>"},
        // A date that cannot be read is no bound, as an empty one.
        {"pas une date", "", ""},
    };
    orders::Document document;
    document.orders = {orders::SmallOrder(1, 1)};
    document.maxUserCount = 40;
    const std::string answer = orders::HttpAnswer(orders::Write(document, Encoding::Utf8));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.from);
        ScriptedServer shop({shop::Exchange(answer)});
        host::Host host(WithShop(shop));
        NMADownload* download = NMAOrderBeginDownload(host.Context(), test.from, test.to, 0);
        ASSERT_NE(download, nullptr) << host.ErrorText();

        // The begin call has returned a download, so the request has been sent and can be looked
        // at before any order is read.
        const std::string request = shop.Received(0);
        EXPECT_THAT(request, testing::StartsWith("GET /xml HTTP/1.0\r\n"));
        // The password "s3cr&t<pw>" has to appear escaped, as s3cr&amp;t&lt;pw&gt;, or the request
        // would not be well-formed XML. The language number follows the locale of the run.
        EXPECT_THAT(request, HasSubstr("<task code=\"200\" langid=\"" + host::LanguageId() +
                                       "\" sitename=\"shop1\" sitepw=\"s3cr&amp;t&lt;pw&gt;\""));
        if (test.filter.empty()) {
            EXPECT_THAT(request, Not(HasSubstr("<filter")));
        } else {
            EXPECT_THAT(request, HasSubstr(test.filter));
        }

        auto infos = Fresh<NMASiteInfos>();
        // The site's data can be had before the first order is read.
        EXPECT_EQ(NMAOrderGetSiteInfos(download, &infos), NMA_SUCCEEDED);
        EXPECT_EQ(unsigned{infos.maxUserCount}, 40u);
        // The text of the answer and the "Server" header are joined by a blank: "Boutique de test
        // TestShop/2.0".
        EXPECT_EQ(Text(infos.serverText), std::string("Boutique de test ") + orders::kServerHeader);
        EXPECT_THAT(IdsOf(ReadAll(download)), ElementsAre("1"));
        NMAOrderEndDownload(download);

        // The request starts, the answer comes in percent by percent, and the end is told
        // twice.
        ASSERT_THAT(host.Steps(), ElementsAre(MIB_STEP_REQUEST_STARTS, MIB_STEP_RECEIVING_ORDERS,
                                              MIB_STEP_ENDED));
        const auto& calls = host.Calls();
        // One call for the start, at least one for the receiving and two for the end make four, so
        // the accesses from the back stay inside the list.
        ASSERT_GE(calls.size(), 4u);
        // The last call is an end, as the steps have shown; this one is an end as well, and the
        // one before it is not, so the end is told exactly twice.
        EXPECT_EQ(calls[calls.size() - 2].step, unsigned{MIB_STEP_ENDED});
        EXPECT_NE(calls[calls.size() - 3].step, unsigned{MIB_STEP_ENDED});
        unsigned done = 0;
        for (const host::Host::Progress& call : calls) {
            if (call.step != MIB_STEP_RECEIVING_ORDERS) continue;
            // The progress may stand still but not go back, and it does not pass its total.
            EXPECT_GE(call.done, done);
            EXPECT_LE(call.done, call.total);
            EXPECT_LE(call.total, 100u);
            done = call.done;
        }
        // The call just before the first end, which is the last one of the receiving; it must
        // stand at its full total.
        const auto last =
            std::ranges::find(calls, unsigned{MIB_STEP_ENDED}, &host::Host::Progress::step) - 1;
        EXPECT_EQ(last->done, last->total);
        EXPECT_EQ(shop.Failures(), "");
    }
}

TEST(Orders, ACancelWhenTheRequestStartsSendsNothing) {
    // Has no exchange prepared, since no connection is expected.
    ScriptedServer shop({});
    host::Host host(WithShop(shop));
    // From here on OnProgress answers 0 at the first step of the request, which the library must
    // take as a cancel.
    host.CancelAt(MIB_STEP_REQUEST_STARTS);
    EXPECT_EQ(NMAOrderBeginDownload(host.Context(), "", "", 0), nullptr);
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_CANCELLED);
    // Even a download that was cancelled at its start tells the host that it has ended.
    EXPECT_EQ(host.Steps().back(), unsigned{MIB_STEP_ENDED});
    EXPECT_EQ(shop.Connections(), 0u);
}

TEST(Orders, AShopThatFailsIsAskedTwiceThenTheBackup) {
    orders::Document document;
    document.orders = {orders::SmallOrder(3, 1)};
    // The backup has one good answer ready, with the id 3 to show where the order came from.
    ScriptedServer backup(
        {shop::Exchange(orders::HttpAnswer(orders::Write(document, Encoding::Utf8)))});
    // Two connections are prepared, and both are reset: the first try and its one repetition.
    ScriptedServer shop({Script().Reset(), Script().Reset()});
    host::Settings settings = WithShop(shop);
    // Replaces what WithShop put there, and has to come before the Host is made, which is when the
    // settings go into the registry.
    settings.backupURL = backup.Url("/backup");
    host::Host host(settings);

    NMADownload* download = NMAOrderBeginDownload(host.Context(), "", "", 0);
    ASSERT_NE(download, nullptr) << host.ErrorText();
    EXPECT_THAT(IdsOf(ReadAll(download)), ElementsAre("3"));
    NMAOrderEndDownload(download);
    // Exactly two, so the library neither goes to the backup after one failure nor tries the shop
    // a third time.
    EXPECT_EQ(shop.Connections(), 2u);
    EXPECT_THAT(backup.Received(0), HasSubstr("<task code=\"200\""));
}

TEST(Orders, AreReadFromAFileAFileUrlOrTheHandheldsFolder) {
    const support::ScratchFolder scratch;
    orders::Document document;
    document.orders = {orders::SmallOrder(5, 1)};
    const std::string answer = orders::Write(document, Encoding::Utf8);
    const std::string path = scratch.AddFile("answer.xml", answer);
    // A briefcase without a drive lies in the documents folder, which Linux takes from here.
    const support::ScopedVariable documents("XDG_DOCUMENTS_DIR", scratch.Path().c_str());
    // The handheld's answer lies in a fixed place inside the briefcase, the file NUV/orders.xml.
    // It has the same content as the plain file, so one expectation suits each source.
    scratch.AddFile("briefcase/NUV/orders.xml", answer);
    const std::string briefcase = scratch.PathOf("briefcase");

    enum class Source : uint8_t { File, FileUrl, EmptyFileWithFileUrl, Handheld, NoHandheld };
    for (const Source source : {Source::File, Source::FileUrl, Source::EmptyFileWithFileUrl,
                                Source::Handheld, Source::NoHandheld}) {
        SCOPED_TRACE(static_cast<int>(source));
        // No request reaches the shop from any of them.
        ScriptedServer shop({});
        // The shop's URL is set at first, so a source that wrongly went to the network would reach
        // this server and show in its count of connections.
        host::Settings settings = WithShop(shop);
        if (source == Source::FileUrl || source == Source::EmptyFileWithFileUrl) {
            // The interface URL itself names the file, so a plain download must read it without
            // any HTTP.
            settings.interfaceURL = FileUrl(path);
        }
        DeviceSettings device;
        if (source == Source::Handheld || source == Source::NoHandheld) {
            settings.siteKind = MIB_SITE_HANDHELD;
        }
        // For NoHandheld just the site kind is set and no device is selected, which must end in an
        // error of its own.
        if (source == Source::Handheld) {
            device.Select();
            device.SetFileSync(0);
            // A path such as C:\x has its drive in front and is given whole. Other paths are given
            // as the bare folder name, which is looked up in the documents folder set above.
            device.SetBriefcase(briefcase[1] == ':' ? briefcase.c_str() : "briefcase");
        }
        host::Host host(settings);

        // Only the first two choices name the read function: one with the path, and one with no
        // file name, so that the library has to fall back on the file URL in the settings. The
        // other three go through the ordinary download call.
        NMADownload* download = source == Source::File
                                    ? NMAOrderBeginReadFile(host.Context(), path.c_str(), "", "", 0)
                                : source == Source::EmptyFileWithFileUrl
                                    ? NMAOrderBeginReadFile(host.Context(), "", "", "", 0)
                                    : NMAOrderBeginDownload(host.Context(), "", "", 0);
        if (source == Source::NoHandheld) {
            EXPECT_EQ(download, nullptr);
            EXPECT_EQ(host.ErrorCode(), NMA_ERROR_HANDHELD_NOT_FOUND);
            // There is no download to read or end here, and the progress check below is not meant
            // for this source.
            continue;
        }
        ASSERT_NE(download, nullptr) << host.ErrorText();
        EXPECT_THAT(IdsOf(ReadAll(download)), ElementsAre("5"));
        NMAOrderEndReadFile(download);
        EXPECT_EQ(shop.Connections(), 0u);
        // No request starts; the end is told all the same.
        EXPECT_EQ(host.Steps(), std::vector<unsigned>{MIB_STEP_ENDED});
    }
}

// ---- The copies of the answer.

// The forms that an ASCII text takes in the encodings of the answers.
bool HoldsInAnyForm(const std::string& bytes, const std::string& text) {
    // The search text is spread out to two bytes a character: "12" becomes 1, NUL, 2, NUL in the
    // little form and NUL, 1, NUL, 2 in the big one. This holds for ASCII texts only.
    std::string little;
    std::string big;
    for (const char c : text) {
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
    }
    return bytes.find(text) != std::string::npos || bytes.find(little) != std::string::npos ||
           bytes.find(big) != std::string::npos;
}

std::string WithoutCData(std::string text) {
    for (const std::string marker : {"<![CDATA[", "]]>"}) {
        // After an erase the search goes on at the same place, where the rest of the text has
        // moved up. "<![CDATA[123]]>" becomes "123".
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
            text.erase(at, marker.size());
        }
    }
    return text;
}

TEST(Orders, SentOneByteAtATimeTheyComeWholeAndTheCopiesHoldNoCardData) {
    // The piece is the number of bytes that the server sends at a time; at 1, each boundary inside
    // a tag, a secret or a UTF-16 unit is met.
    struct Case {
        Encoding encoding;
        Secrets secrets;
        size_t piece;
    };
    // Each byte is a read of its own under Windows too, where that is slow: the other pieces
    // are small enough to cut every secret and every UTF-16 unit somewhere.
    for (const Case& test : {Case{Encoding::Utf8, Secrets::Plain, 1},
                             Case{Encoding::Utf16LittleEndian, Secrets::InCData, 1},
                             Case{Encoding::Utf16BigEndian, Secrets::Plain, 3},
                             Case{Encoding::Utf8, Secrets::InCData, 5}}) {
        // Joins both choices in one number: UTF-16 little-endian with CDATA is shown as 31.
        SCOPED_TRACE(static_cast<int>(test.encoding) * 10 + static_cast<int>(test.secrets));
        const support::ScratchFolder scratch;
        const std::string dumpPath = platform::TempFolder() + "miborders.xml";
        // Removes a copy that an earlier run may have left, so the file found below can only be
        // this download's.
        std::remove(dumpPath.c_str());
        // Without padding the answer stays short, as sending long texts in single bytes would take
        // too long.
        ScriptedServer shop(
            {shop::Exchange(orders::HttpAnswer(FullAnswer(test.encoding, test.secrets, kNoPadding)),
                            {.size = test.piece})});
        host::Settings settings = WithShop(shop);
        // Two kinds of copy are switched on: this one writes the answer into the temporary folder,
        // and carbonDir gets what was received and sent.
        settings.dumpOrders = 1;
        settings.carbonDir = scratch.PathOf("copies");
        host::Host host(settings);

        NMADownload* download = NMAOrderBeginDownload(host.Context(), "", "", 0);
        ASSERT_NE(download, nullptr) << host.ErrorText();
        // The host must still receive the real card number and code: the masking concerns the
        // copies alone.
        ExpectFullOrder(ReadAll(download), 0, kNoPadding);
        NMAOrderEndDownload(download);

        // The answer, every byte of it, but the card data.
        ASSERT_TRUE(std::ifstream(dumpPath).is_open());
        const std::string dump = host::ReadFile(dumpPath);
        // The same answer in the same encoding with "***" for both secrets, which is what the copy
        // has to look like.
        const std::string masked = FullAnswer(test.encoding, Secrets::Masked, kNoPadding);
        if (test.secrets == Secrets::Plain) {
            // In the plain form the copy must match to the byte, so the masking may change nothing
            // but the secrets.
            EXPECT_EQ(FirstDifference(dump, masked), "");
        } else {
            // Whether the mask keeps the section around it is left open.
            EXPECT_EQ(FirstDifference(WithoutCData(orders::Narrow(dump, test.encoding)),
                                      orders::Narrow(masked, test.encoding)),
                      "");
        }
        const std::string received = scratch.Read("copies/MibDownloadIn.http");
        const std::string sent = scratch.Read("copies/MibDownloadOut.http");
        EXPECT_THAT(received, HasSubstr("HTTP/1.0 200 OK"));
        EXPECT_THAT(sent, HasSubstr("sitepw=\"***\""));
        // The pairs hold references to the texts above, which live until the end of the round, so
        // the copies are not duplicated.
        const std::pair<const char*, const std::string&> copies[] = {
            {"miborders.xml", dump}, {"received", received}, {"sent", sent}};
        for (const auto& [name, copy] : copies) {
            SCOPED_TRACE(name);
            // The security code is looked for with its surroundings, as three digits alone could
            // turn up by chance: behind its tag in the plain form, and between brackets in the
            // CDATA form. "s3cr" is the part of the password before its first escaped character,
            // so it would be found escaped or not.
            for (const char* secret : {kCardNumber, "<cccvv2>123", "[123]", "s3cr"}) {
                EXPECT_FALSE(HoldsInAnyForm(copy, secret)) << secret;
            }
        }
        // Shows that the search works on this copy: the card's element is there in whatever
        // encoding, so the secrets are missing because they were masked and not because the copy
        // is empty.
        EXPECT_TRUE(HoldsInAnyForm(received, "<ccnumber>"));
        // The copy lies in the common temporary folder and not in the scratch folder, so the test
        // removes it itself.
        std::remove(dumpPath.c_str());
    }
}

}  // namespace
