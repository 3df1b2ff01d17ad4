/*
 * Writes the catalogue and reads the orders with libxml2, to set its speed beside that of the
 * library's workloads. Writer turns the products' Windows-1252 texts into UTF-8 on their way out
 * and negative results into exceptions; the reading side pulls node after node and converts each
 * value back to Windows-1252. Both conversions rest on kHighControls, and their cost is part of
 * the times returned, as is opening and closing the file.
 */
#include "Peers.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The code points of Windows-1252's bytes 0x80 to 0x9F; the others are Latin-1's.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Indexed by the distance from 0x80: byte 0x80 gives entry 0, U+20AC, while 0xE9 lies outside the
// table and is its own code point.
char32_t PointOf(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// Windows-1252 to UTF-8 into `out`, which keeps its room from one text to the next.
const xmlChar* ToUtf8(const char* text, std::string& out) {
    out.clear();
    for (; *text != '\0'; ++text) {
        const char32_t point = PointOf(static_cast<uint8_t>(*text));
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            // Three bytes are always enough, as the table's largest point is 0x2122. The euro
            // sign, 0x20AC, becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    // Points into `out`, so it is valid only until `out` changes; a caller has to use it before
    // converting the next text into the same string.
    return reinterpret_cast<const xmlChar*>(out.c_str());
}

// UTF-8 to Windows-1252, '?' for what it lacks.
void To1252(const xmlChar* text, std::string& out) {
    out.clear();
    while (*text != 0) {
        const uint8_t lead = *text;
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // For 'Ł', C5 81, the mask 0x1F leaves 5, and (5 << 6) | 1 gives 0x141. That point is
        // neither below 0x100 nor in the table, so it ends as '?'.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && text[k] != 0; ++k) point = (point << 6) | (text[k] & 0x3F);
        text += length;
        // Points 0x80 to 0x9F are left to the table, because most of those bytes mean something
        // else in Windows-1252. U+0081 is listed there and keeps its byte; U+0080 is not and
        // becomes '?'.
        if (point <= 0xFF && (point < 0x80 || point >= 0xA0)) {
            out += static_cast<char>(point);
            continue;
        }
        char byte = '?';
        for (size_t i = 0; i < kHighControls.size(); ++i) {
            // The index gives the byte: 'Œ', 0x0152, is entry 12 and becomes 0x8C.
            if (kHighControls[i] == point) byte = static_cast<char>(0x80 + i);
        }
        out += byte;
    }
}

// Only changes the pointer's type for libxml2, which expects UTF-8, so it suits ASCII names and
// digits but not the products' texts.
const xmlChar* Name(const char* name) {
    return reinterpret_cast<const xmlChar*>(name);
}

// Owns the libxml2 writer for one file; destroying the object also closes the file. One buffer
// serves the conversion of each text in turn, which works because libxml2 has taken the text by
// the time its call returns.
class Writer {
public:
    explicit Writer(const std::string& path) : writer_(xmlNewTextWriterFilename(path.c_str(), 0)) {
        if (writer_ == nullptr) throw std::runtime_error("libxml2 cannot write " + path);
        xmlTextWriterSetIndent(writer_, 1);
        xmlTextWriterSetIndentString(writer_, Name("\t"));
    }
    ~Writer() { xmlFreeTextWriter(writer_); }

    void Start(const char* name) { Check(xmlTextWriterStartElement(writer_, Name(name))); }
    void End() { Check(xmlTextWriterEndElement(writer_)); }
    // Has to follow Start before any child element is written, as long as the start tag is still
    // open; later libxml2 refuses it and Check throws.
    void Attribute(const char* name, const char* text) {
        Check(xmlTextWriterWriteAttribute(writer_, Name(name), ToUtf8(text, buffer_)));
    }
    // Texts are passed unescaped here and in Attribute, since libxml2 escapes the markup
    // characters itself; escaping them beforehand would do it twice.
    void Text(const char* name, const char* text) {
        Check(xmlTextWriterWriteElement(writer_, Name(name), ToUtf8(text, buffer_)));
    }
    // Fifteen significant digits show 19.99 as it was meant, without the tail of its binary value,
    // and 20 without decimals.
    void Number(const char* name, double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", value);
        Check(xmlTextWriterWriteElement(writer_, Name(name), Name(text)));
    }
    // The longest value takes 20 characters, so 24 leave room for the terminator. Callers cast to
    // long long because an int would fit this overload and the one for double equally well and not
    // compile.
    void Number(const char* name, long long value) {
        char text[24];
        std::snprintf(text, sizeof text, "%lld", value);
        Check(xmlTextWriterWriteElement(writer_, Name(name), Name(text)));
    }
    xmlTextWriterPtr Get() { return writer_; }

    // Public and static so that calls made directly through Get are checked in the same way.
    static void Check(int result) {
        if (result < 0) throw std::runtime_error("libxml2's writer failed");
    }

private:
    xmlTextWriterPtr writer_;
    std::string buffer_;
};

}  // namespace

double WriteCatalogueWithLibxml2(const std::vector<NMAProduct>& pool, uint32_t count,
                                 const std::string& path) {
    const Clock::time_point start = Clock::now();
    {
        // Lives in a scope of its own, so that its destructor has closed the file before the time
        // is taken.
        Writer writer(path);
        Writer::Check(xmlTextWriterStartDocument(writer.Get(), nullptr, "UTF-8", nullptr));
        writer.Start("data");
        writer.Attribute("nuvbackoffice", "Bench/1.0");
        writer.Start("products");
        writer.Attribute("version", "1");
        writer.Attribute("command", "0");
        writer.Attribute("commandcat", "0");
        NMAProduct product{};
        for (uint32_t i = 0; i < count; ++i) {
            // The copy receives the sku, and the pool stays as it is for the next run. The pool
            // must not be empty unless `count` is 0.
            product = pool[i % pool.size()];
            std::snprintf(product.sku, sizeof product.sku, "REF-%07u", i);
            writer.Start("product");
            writer.Attribute("command", "0");
            writer.Attribute("sku", product.sku);
            writer.Attribute("name", product.name);
            writer.Text("shortdescription", product.shortDescription);
            writer.Text("longdescription", product.longDescription);
            writer.Number("onsale", static_cast<long long>(product.onSale));
            writer.Number("quantityinstock", static_cast<long long>(product.quantityInStock));
            writer.Number("quantityreorder", static_cast<long long>(product.quantityReorder));
            writer.Number("weight", product.weight);
            writer.Number("dimensionheight", product.height);
            writer.Number("dimensionwidth", product.width);
            writer.Number("dimensionlength", product.length);
            writer.Number("taxrate", product.taxRate);
            writer.Number("price1", product.price[0].price);
            writer.Number("price1taxmode", static_cast<long long>(product.price[0].taxMode));
            writer.Number("price2", product.price[1].price);
            writer.Number("price2taxmode", static_cast<long long>(product.price[1].taxMode));
            writer.Number("position", static_cast<long long>(product.position));
            writer.Text("itemcomment", product.itemComment);
            writer.Number("daystoshipping", static_cast<long long>(product.daysToShipping));
            writer.Text("brand", product.brand);
            writer.End();
        }
        // Closes the elements still open, products and data, which is why they have no End of
        // their own.
        Writer::Check(xmlTextWriterEndDocument(writer.Get()));
        Writer::Check(xmlTextWriterFlush(writer.Get()));
    }
    return Since(start);
}

double ReadOrdersWithLibxml2(const std::string& path, uint32_t& orders) {
    const Clock::time_point start = Clock::now();
    xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, 0);
    if (reader == nullptr) throw std::runtime_error("libxml2 cannot read " + path);
    // The texts of the order being read, kept until the next order begins, as a host's records
    // would keep them.
    std::vector<std::string> fields(256);
    // The number of slots filled for the present order. Going back to 0 reuses the strings with
    // the room they already have, so later orders need few new allocations.
    size_t used = 0;
    orders = 0;
    const auto store = [&](const xmlChar* value) {
        // An order with more than 256 values adds slots one by one, and they stay for the orders
        // after it.
        if (used == fields.size()) fields.emplace_back();
        To1252(value, fields[used++]);
    };
    int result;
    while ((result = xmlTextReaderRead(reader)) == 1) {
        switch (xmlTextReaderNodeType(reader)) {
            case XML_READER_TYPE_ELEMENT:
                // Compares the whole name, so the enclosing orders element is not counted.
                if (std::strcmp(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader)),
                                "order") == 0) {
                    ++orders;
                    // Reset before the attributes are stored below, so that the order's own id
                    // takes the first slot.
                    used = 0;
                }
                // xmlTextReaderRead doesn't stop at attributes, so they are visited here; the next
                // read goes on behind the element without moving back to it.
                while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                    store(xmlTextReaderConstValue(reader));
                }
                break;
            case XML_READER_TYPE_TEXT:
            // White space between elements has node types of its own and falls to the default, so
            // only real content is stored.
            case XML_READER_TYPE_CDATA: store(xmlTextReaderConstValue(reader)); break;
            default: break;
        }
    }
    xmlFreeTextReader(reader);
    // The reader returns 0 at the end of the document and -1 on an error. It is freed first, so
    // this exception leaves nothing open.
    if (result != 0) throw std::runtime_error("libxml2 could not read the orders");
    return Since(start);
}

}  // namespace bench
