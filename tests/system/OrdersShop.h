// The shop's answers to an orders request: the envelope, the orders inside it, in the character
// set that the shop chose, as a file or as an HTTP answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orders {

// The character sets that shops answer in. The UTF-16 ones begin with a byte-order mark.
enum class Encoding : uint8_t { Utf8, Latin1, Windows1252, Utf16LittleEndian, Utf16BigEndian };

// What an answer holds. Every text is UTF-8 here; Write puts it into the answer's encoding.
struct Document {
    // The "order" elements, in this order.
    std::vector<std::string> orders;
    uint32_t status = 1;
    // The "orders" element's version; empty leaves the element out, and the orders with it.
    std::string ordersVersion = "1";
    // Elements of the task before and after its "orders" element, such as "errors".
    std::string beforeOrders;
    std::string afterOrders;
    std::string serverText = "Boutique de test";
    uint32_t maxUserCount = 25;
};

// The whole document, with a declaration that names its encoding. A character that the encoding
// lacks is written as a character reference, as a shop writes it.
std::string Write(const Document& document, Encoding encoding);

// An "order" element with `lineCount` lines and one variable, whose texts tell `id` apart. Line n
// (from 1) has the sku "<id>-<n>".
std::string SmallOrder(uint32_t id, uint32_t lineCount);

// The ASCII characters of the text in `encoding`, every other character as '?': enough to search
// a copy for markup and digits whatever its encoding.
std::string Narrow(const std::string& bytes, Encoding encoding);

// The "Server" header that HttpAnswer sends.
inline constexpr char kServerHeader[] = "TestShop/2.0";

enum class Length : uint8_t { Announced, UntilClose };
// An HTTP answer with `body`, a "Server" header and, when announced, the body's length.
std::string HttpAnswer(const std::string& body, Length length = Length::Announced);

}  // namespace orders
