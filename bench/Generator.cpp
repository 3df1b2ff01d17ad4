/*
 * Builds the benchmark's input from seeded Random streams: Windows-1252 product records, a UTF-8
 * orders document and JPEG files. Both text encodings come from one word table through Prose, and
 * Put or Escape then fits a text to a fixed field or to XML. Each data set takes its draws one
 * after another from a single stream, so adding, removing or moving a draw changes what follows it
 * for the same seed. ProductPool leaves the sku empty, and the sender sets it with SetSku for each
 * record.
 */
#include "Generator.h"

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

// UTF-8, each word a character or two that Windows-1252 has beyond ASCII, or markup to escape.
constexpr std::array<std::string_view, 48> kWords = {
    "chaise",  "table",  "hêtre",     "chêne",    "café",          "crème",   "brûlé",  "Noël",
    "élégant", "façade", "garçon",    "naïf",     "œuvre",         "«",       "»",      "5 €",
    "—",       "&",      "<plateau>", "\"Lyre\"", "l’été",         "Größe",   "Straße", "Müller",
    "fenêtre", "à",      "où",        "déjà",     "très",          "qualité", "livré",  "monté",
    "acier",   "noyer",  "laqué",     "Besançon", "Île-de-France", "été",     "Œuvres", "cerise",
    "señor",   "año",    "mañana",    "über",     "schön",         "rouge",   "bleu",   "vert"};

// The characters beyond Latin-1 that the words use, with their Windows-1252 bytes.
struct Extra {
    // Compared with the code point that To1252 decodes, so this is the full Unicode value and not
    // its UTF-8 bytes.
    char32_t point;
    char byte;
};
// Only points above 0xFF belong here, since To1252 writes smaller ones as they are. A new word in
// kWords with another such character needs an entry too, or the first call of Words1252 throws.
constexpr std::array<Extra, 5> kExtras = {
    {{0x20AC, '\x80'}, {0x0153, '\x9C'}, {0x0152, '\x8C'}, {0x2014, '\x97'}, {0x2019, '\x92'}}};

// Decodes one UTF-8 sequence a turn and turns its code point into a single byte. The input must be
// well-formed, as the words of the table are, because the lead byte alone decides how many bytes
// are read.
std::string To1252(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask strips the length bits from the lead byte. For 'é', C3 A9, the mask is
        // 0x1F and leaves 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // Latin-1 and Windows-1252 agree up to 0xFF except for 0x80 to 0x9F, control characters
        // that no word contains.
        if (point <= 0xFF) {
            out += static_cast<char>(point);
            continue;
        }
        bool found = false;
        for (const Extra& extra : kExtras) {
            if (extra.point == point) {
                out += extra.byte;
                found = true;
            }
        }
        // A word without a mapping stops the benchmark, rather than giving the two encodings
        // different texts unnoticed.
        if (!found) throw std::logic_error("a bench word lacks its Windows-1252 byte");
    }
    return out;
}

// Converted once, at the first call, and shared by later ones. The order is that of kWords, so one
// index names the same word in both encodings.
const std::vector<std::string>& Words1252() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> converted;
        converted.reserve(kWords.size());
        for (const std::string_view word : kWords) converted.push_back(To1252(word));
        return converted;
    }();
    return words;
}

// Adds whole words until at least `length` bytes are there, so the last word may overrun the
// length and no UTF-8 sequence is cut; a length of 0 gives an empty text. Accented words take more
// bytes in UTF-8, so the same seed can yield fewer words, and use fewer draws, than in
// Windows-1252.
std::string Prose(Random& random, size_t length, bool utf8) {
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        // The index one past the table, 48, stands for the town, which thus comes up about once in
        // 49 picks.
        const uint32_t pick = random.Below(kWords.size() + 1);
        if (pick == kWords.size()) {
            // A character that only UTF-8 carries, in a town's name.
            text += utf8 ? "Łódź" : "Lodz";
        } else {
            text += utf8 ? std::string(kWords[pick]) : Words1252()[pick];
        }
    }
    return text;
}

// N is deduced from the array, so the field's size can't be given wrongly. A text longer than N -
// 1 bytes is cut to leave room for the terminator; in Windows-1252 this can't split a character,
// as each is one byte.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    const size_t size = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), size);
    field[size] = '\0';
}

// XML's escapes for a text or an attribute value, with every eighth accented letter, or so, as a
// character reference, as some shops write them.
std::string Escape(const std::string& utf8, Random& random) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // 0xC3 leads the two-byte forms of U+00C0 to U+00FF, where the accented Latin-1
                // letters are. The draw comes last in the condition, so other bytes take nothing
                // from the random stream.
                if (static_cast<uint8_t>(c) == 0xC3 && i + 1 < utf8.size() &&
                    random.Below(8) == 0) {
                    // For 'é', C3 A9, this is (3 << 6) | 0x29 = 192 + 41 = 233. The masks also
                    // remove the sign extension where char is signed.
                    const uint32_t point = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
                    out += "&#" + std::to_string(point) + ';';
                    // The reference already stands for both bytes; without this step the second
                    // one would follow it as a stray byte and make the UTF-8 invalid.
                    ++i;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Gives two decimals even for whole amounts, so 20 becomes 20.00. The amounts passed here stay
// below 600, far within the buffer.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The content goes in as it is, so a text that may hold markup characters has to pass through
// Escape first.
std::string Element(const char* name, const std::string& content) {
    return std::string("<") + name + '>' + content + "</" + name + '>';
}

// One order on a single line of XML, with the same structure for each id and texts and amounts
// drawn anew. The totals and taxes are drawn independently of the lines, so they can't serve to
// check a sum.
std::string Order(Random& random, uint32_t id) {
    // The length counts bytes before escaping; references and entities make the result longer.
    const auto text = [&](size_t length) { return Escape(ProseUtf8(random, length), random); };
    const std::string number = std::to_string(id);
    std::string order = "<order id=\"" + number + "\">";
    // Days run from 10 to 27 and minutes from 10 to 59, so both have two digits without any
    // padding.
    order += Element("orderdate", "2026-12-" + std::to_string(10 + random.Below(18)) +
                                      " 10:" + std::to_string(10 + random.Below(50)) + ":00");
    order += Element("shippingname", "Colissimo " + text(6));
    order += Element("nuvshippingcode", "COLI") + Element("nuvpaymentcode", "CB");
    order += Element("shippingprice", Number(random.Amount(20)));
    order += Element("paymentname", "Carte bancaire");
    order += Element("specialinstructions", text(10 + random.Below(30)));
    order += Element("totalprice", Number(random.Amount(500)));
    order += Element("salestaxestotal", Number(random.Amount(100)));
    order += Element("grandtotalprice", Number(random.Amount(600)));
    order += Element("orderstatuscode", "2") + Element("taxmode", "1");
    order += "<customer id=\"" + std::to_string(1000 + random.Below(90000)) + "\" firstname=\"" +
             text(6) + "\" lastname=\"" + text(8) + "\">";
    order += Element("email", "client" + number + "@example.org") + Element("company", text(8));
    order += Element("address", std::to_string(1 + random.Below(99)) + ", rue " + text(10));
    order += Element("city", text(6)) + Element("zipcode", "25000");
    order += Element("country", "France") + Element("countrycode", "FR");
    order += "</customer><nuvvarpersos><varperso name=\"zone\" value=\"" + text(6) +
             "\"/></nuvvarpersos><items>";
    // Item ids run from 1 to 3 and start again in each order, so they identify a line only
    // together with its order.
    for (uint32_t line = 1; line <= 3; ++line) {
        order += "<item id=\"" + std::to_string(line) + "\" sku=\"SKU-" +
                 std::to_string(random.Below(50000)) + "\" name=\"" + text(10) + "\">";
        order += Element("quantity", std::to_string(1 + random.Below(5)));
        order += Element("price", Number(random.Amount(200))) + Element("taxratevalue", "20");
        order += "<nuvvarpersos><varperso name=\"emballage\" value=\"cadeau\"/></nuvvarpersos>";
        order += "</item>";
    }
    return order + "</items></order>\r\n";
}

}  // namespace

// Adds an odd constant to the state and returns a scrambled copy of it. The state therefore passes
// through all 2^64 values before it repeats, a seed of 0 works like any other, and the unsigned
// overflow wraps by definition.
uint64_t Random::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::string Prose1252(Random& random, size_t length) {
    return Prose(random, length, false);
}

std::string ProseUtf8(Random& random, size_t length) {
    return Prose(random, length, true);
}

// ProductPool marks each of these as set in every record, so a field added here needs a value
// there, and the size in the header has to follow. The picture fields are absent because the
// workloads mark them when they attach a picture.
const unsigned short kProductFields[16] = {NMA_PRODUCT_SHORT_DESCRIPTION,
                                           NMA_PRODUCT_LONG_DESCRIPTION,
                                           NMA_PRODUCT_ON_SALE,
                                           NMA_PRODUCT_QUANTITY_IN_STOCK,
                                           NMA_PRODUCT_QUANTITY_REORDER,
                                           NMA_PRODUCT_WEIGHT,
                                           NMA_PRODUCT_HEIGHT,
                                           NMA_PRODUCT_WIDTH,
                                           NMA_PRODUCT_LENGTH,
                                           NMA_PRODUCT_TAX_RATE,
                                           NMA_PRODUCT_PRICE1,
                                           NMA_PRODUCT_PRICE2,
                                           NMA_PRODUCT_POSITION,
                                           NMA_PRODUCT_ITEM_COMMENT,
                                           NMA_PRODUCT_DAYS_TO_SHIPPING,
                                           NMA_PRODUCT_BRAND};

// The seed is fixed, so a larger pool begins with the same records as a smaller one.
std::vector<NMAProduct> ProductPool(size_t count) {
    Random random(20261229);
    std::vector<NMAProduct> pool(count);
    for (NMAProduct& product : pool) {
        product = NMAProduct{};
        product.byteCount = sizeof product;
        for (const unsigned short field : kProductFields) NMAProductsSetSetField(&product, field);
        // The drawn length, 20 to 59 here, is a minimum: Prose may overrun it by a word, and Put
        // cuts whatever the field can't hold.
        Put(product.name, Prose1252(random, 20 + random.Below(40)));
        Put(product.shortDescription, Prose1252(random, 160 + random.Below(80)));
        Put(product.longDescription, Prose1252(random, 100 + random.Below(60)));
        product.onSale = random.Below(2);
        product.quantityInStock = static_cast<int>(random.Below(5000));
        product.quantityReorder = static_cast<int>(random.Below(50));
        product.weight = random.Amount(40);
        product.height = random.Amount(200);
        product.width = random.Amount(200);
        product.length = random.Amount(300);
        // About one record in three has the fractional rate, so both a fraction and a whole number
        // get written.
        product.taxRate = random.Below(3) == 0 ? 5.5 : 20;
        product.price[0] = {random.Amount(900), 1};
        product.price[1] = {random.Amount(900), random.Below(2)};
        product.position = random.Below(100000);
        Put(product.itemComment, Prose1252(random, 10 + random.Below(30)));
        product.daysToShipping = static_cast<int>(random.Below(30));
        Put(product.brand, Prose1252(random, 6 + random.Below(20)));
    }
    return pool;
}

// Pads to seven digits, so index 42 gives REF-0000042. WriteCatalogueWithLibxml2 builds its skus
// with the same format, and the two must change together to keep both catalogues alike.
void SetSku(NMAProduct& product, uint32_t index) {
    std::snprintf(product.sku, sizeof product.sku, "REF-%07u", index);
}

// All orders draw from one stream, so a smaller count gives the first orders of a larger one. A
// count of 0 leaves an empty orders element in a document that is still well-formed.
std::string OrdersDocument(uint32_t count) {
    Random random(1789);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response version=\"1\" "
        "nuvserver=\"Boutique « test »\">\r\n<task id=\"0\" status=\"1\" "
        "nuvmaxusercount=\"25\">\r\n<orders version=\"1\" datebegin=\"2026-12-01 00:00:00\" "
        "dateend=\"2026-12-31 23:59:59\">\r\n";
    for (uint32_t id = 1; id <= count; ++id) text += Order(random, id);
    return text + "</orders>\r\n</task>\r\n</response>\r\n";
}

void WriteJpeg(const std::string& path, uint32_t width, uint32_t height, uint64_t seed,
               uint32_t grain) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler prints a message and ends the process on a fatal error, which is why
    // the calls below have no result to check. It is installed before jpeg_create_compress, which
    // can already report through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, as the
    // defaults would replace its tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);

    Random random(seed);
    // Shifts the waves by 0 to 6.27 radians, about a full turn, so that the scene varies with the
    // seed.
    const double phase = random.Below(628) / 100.0;
    std::vector<JSAMPLE> row(width * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own and one
    // row of memory is enough for any height.
    while (info.next_scanline < height) {
        const uint32_t y = info.next_scanline;
        for (uint32_t x = 0; x < width; ++x) {
            // Broad gradients and waves, a sky over a field, with sensor grain on top.
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double wave = std::sin(u * 9 + phase) * std::cos(v * 7 - phase);
            // Roughly centred on 0: a grain of 10 gives -5 to 4. One value serves all three
            // channels, so it changes a pixel's brightness more than its colour. A grain of 0 is
            // set apart because Below(0) would take a remainder by zero.
            const int noise =
                grain == 0 ? 0
                           : static_cast<int>(random.Below(grain)) - static_cast<int>(grain / 2);
            // v goes from 0 in the top row to nearly 1 in the bottom one, so green falls from 210
            // towards 140 and blue from 200 towards 80, while the waves in red grow stronger
            // downwards.
            const double base[3] = {120 + 90 * wave * v, 140 + 70 * (1 - v), 200 - 120 * v};
            for (int c = 0; c < 3; ++c) {
                const int value = grain == 255 ? static_cast<int>(random.Below(256))
                                               : static_cast<int>(base[c]) + noise;
                // Noise can push a channel out of a byte's range: green at 210 in the top row plus
                // 126, possible at a grain of 254, makes 336, which the cast alone would wrap to
                // 80.
                row[x * 3 + c] = static_cast<JSAMPLE>(std::clamp(value, 0, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out what libjpeg still buffers and the end marker, so it must follow the last row and
    // come before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

}  // namespace bench
