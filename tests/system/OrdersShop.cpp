/*
 * Builds the XML answers that the tests feed to the library, as bytes in a chosen character set.
 * Write joins the envelope and the orders as UTF-8 text, and Encode turns the finished text,
 * declaration included, into the target encoding; HttpAnswer can then put an HTTP header before
 * those bytes. SmallOrder supplies simple orders, and Narrow goes the other way, so that tests can
 * find positions in an encoded answer.
 */
#include "system/OrdersShop.h"

#include <optional>
#include <stdexcept>

#include "platform/CodePage.h"

namespace orders {
namespace {

constexpr char32_t kLatin1Last = 0xFF;
constexpr char32_t kAsciiLast = 0x7F;
constexpr char32_t kPlaneLast = 0xFFFF;

// The code points of a UTF-8 text; the test data is well formed.
std::u32string CodePoints(const std::string& text) {
    std::u32string points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte tells the length: é is C3 A9, and C3 lies below E0, so it takes two bytes.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > text.size()) throw std::invalid_argument("cut UTF-8 text");
        // The mask drops the length bits: for é, 0xC3 & 0x1F is 3, and the loop then makes (3 <<
        // 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

std::string Reference(char32_t point) {
    return "&#" + std::to_string(static_cast<uint32_t>(point)) + ';';
}

void PutUnit(std::string& out, char16_t unit, Encoding encoding) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    if (encoding == Encoding::Utf16LittleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

std::string Encode(const std::string& text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return text;
    std::string out;
    for (const char32_t point : CodePoints(text)) {
        switch (encoding) {
            case Encoding::Latin1:
                // The first 256 code points have the same numbers as the bytes of ISO-8859-1; a
                // dash such as U+2013 lies beyond them and becomes &#8211;.
                out += point <= kLatin1Last ? std::string(1, static_cast<char>(point))
                                            : Reference(point);
                break;
            case Encoding::Windows1252: {
                const std::optional<char> ansi = platform::UnicodeToAnsi(point);
                out += ansi ? std::string(1, *ansi) : Reference(point);
                break;
            }
            // Both UTF-16 byte orders come here, since UTF-8 has returned above.
            default:
                if (point > kPlaneLast) {
                    // A surrogate pair: for U+1F600, above is 0xF600, which gives the units 0xD83D
                    // and 0xDE00.
                    const char32_t above = point - 0x10000;
                    PutUnit(out, static_cast<char16_t>(0xD800 + (above >> 10)), encoding);
                    PutUnit(out, static_cast<char16_t>(0xDC00 + (above & 0x3FF)), encoding);
                } else {
                    PutUnit(out, static_cast<char16_t>(point), encoding);
                }
        }
    }
    return out;
}

const char* NameOf(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8: return "UTF-8";
        case Encoding::Latin1: return "ISO-8859-1";
        case Encoding::Windows1252: return "windows-1252";
        // This name tells no byte order, so a reader has to take it from the mark that Write puts
        // first.
        case Encoding::Utf16LittleEndian: return "UTF-16";
        case Encoding::Utf16BigEndian: return "UTF-16BE";
    }
    return "";
}

bool IsUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16LittleEndian || encoding == Encoding::Utf16BigEndian;
}

}  // namespace

std::string Write(const Document& document, Encoding encoding) {
    // The document's texts go in as they are, so the caller has to escape any markup characters in
    // them.
    std::string text = "<?xml version=\"1.0\" encoding=\"" + std::string(NameOf(encoding)) +
                       "\"?>\r\n<response version=\"1\" nuvserver=\"" + document.serverText +
                       "\">\r\n<task id=\"0\" status=\"" + std::to_string(document.status) +
                       "\" nuvmaxusercount=\"" + std::to_string(document.maxUserCount) + "\">\r\n" +
                       document.beforeOrders;
    if (!document.ordersVersion.empty()) {
        text += "<orders version=\"" + document.ordersVersion +
                "\" datebegin=\"2026-12-01 00:00:00\" dateend=\"2026-12-31 23:59:59\">\r\n";
        for (const std::string& order : document.orders) text += order + "\r\n";
        text += "</orders>\r\n";
    }
    text += document.afterOrders + "</task>\r\n</response>\r\n";

    std::string bytes;
    // The mark goes in front of the encoded text, as FF FE for little-endian and FE FF for
    // big-endian.
    if (IsUtf16(encoding)) PutUnit(bytes, u'\xFEFF', encoding);
    return bytes + Encode(text, encoding);
}

// SmallOrder(1, 2) has lines with the skus 1-1 and 1-2; with a count of 0 the items element is
// there but empty.
std::string SmallOrder(uint32_t id, uint32_t lineCount) {
    const std::string name = std::to_string(id);
    std::string order = "<order id=\"" + name + "\"><shippingname>Envoi " + name +
                        "</shippingname><customer id=\"" + name +
                        "\" lastname=\"Client\"><country>France</country></customer>"
                        "<nuvvarpersos><varperso name=\"source\" value=\"web " +
                        name + "\"/></nuvvarpersos><items>";
    for (uint32_t line = 1; line <= lineCount; ++line) {
        const std::string sku = name + '-' + std::to_string(line);
        order += "<item id=\"" + std::to_string(line) + "\" sku=\"" + sku + "\">";
        order += "<quantity>1</quantity><nuvvarpersos><varperso name=\"line\" value=\"" + sku;
        order += "\"/></nuvvarpersos></item>";
    }
    return order + "</items></order>";
}

// Gives one character for each 16-bit unit, so an offset in the result times two is the byte
// offset in the input; the byte-order mark counts as one '?'. Encodings other than UTF-16 come
// back unchanged.
std::string Narrow(const std::string& bytes, Encoding encoding) {
    if (!IsUtf16(encoding)) return bytes;
    const size_t high = encoding == Encoding::Utf16LittleEndian ? 1 : 0;
    std::string narrow;
    // An odd last byte, as a cut copy may have, is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i + 1 - high]) |
                                                static_cast<uint8_t>(bytes[i + high]) << 8);
        narrow += unit <= kAsciiLast ? static_cast<char>(unit) : '?';
    }
    return narrow;
}

std::string HttpAnswer(const std::string& body, Length length) {
    std::string head =
        "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nServer: " + std::string(kServerHeader) +
        "\r\n";
    // Without the length, only the closing of the connection marks the end of the body.
    if (length == Length::Announced) {
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return head + "\r\n" + body;
}

}  // namespace orders
