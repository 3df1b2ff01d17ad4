/*
 * Builds one fixed catalogue through the library's exports and holds the document it must give.
 * Build opens a configuration, loads the picture and leaves the calls to Fill, which fills the
 * structures first and then makes the calls in the order the library needs. ExpectedDocument
 * repeats the same values as text, so a change to Fill needs the matching change there.
 */
#include "system/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace catalogue {
namespace {

// The size comes from the array itself. strncpy writes no NUL when the text fills its limit, so
// the last byte is left untouched: the structures start zeroed, and that byte ends the text. A
// char[4] given "Chair" holds "Cha".
template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

}  // namespace

// The bytes are passed as a range because many of them are zero, and a C string would end at the
// first.
std::string WriteBitmap(const support::ScratchFolder& folder) {
    // The file header, the info header, then bottom-up rows of 2 pixels (blue, green, red), each
    // padded to 8 bytes.
    // clang-format off
    static const unsigned char kBitmap[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    // clang-format on
    return folder.AddFile("dot.bmp", std::string(std::begin(kBitmap), std::end(kBitmap)));
}

// The structures are locals, filled anew at each call. The configuration is ended here but not
// sent or cancelled, which is left to the caller.
bool Fill(NMAConfig* config, NMAImageHandle picture, const CallCheck& check) {
    NMAProduct product{};
    product.byteCount = sizeof product;
    Put(product.sku, "A1");
    Put(product.name, "Chaise \"Oak\" & co");
    Put(product.shortDescription, "Oak chair");
    // The array counts from 0 and the names from 1: price[1] goes with NMA_PRODUCT_PRICE2 and is
    // expected as price2. Its tax mode is expected beside it without a mark of its own.
    product.price[1].price = 19.99;
    product.price[1].taxMode = 1;
    product.imageSmall = picture;
    // On sale and the quantity in stock are sent as they are, zero.
    for (const unsigned short field :
         {NMA_PRODUCT_SHORT_DESCRIPTION, NMA_PRODUCT_ON_SALE, NMA_PRODUCT_QUANTITY_IN_STOCK,
          NMA_PRODUCT_PRICE2, NMA_PRODUCT_IMAGE_SMALL}) {
        // Marking is what tells a zero meant to be sent from a field never filled. The sku and the
        // name are expected in the document without a mark.
        NMAProductsSetSetField(&product, field);
    }
    NMAUser user{};
    user.byteCount = sizeof user;
    Put(user.email, "ann@example.com");
    Put(user.firstName, "Ann");
    Put(user.address.city, "Lyon");
    Put(user.billAddress.country, "France");
    user.discount = 2.5;
    for (const unsigned short field :
         {NMA_USER_FIRST_NAME, NMA_USER_CITY, NMA_USER_BILL_COUNTRY, NMA_USER_DISCOUNT}) {
        NMAUsersSetSetField(&user, field);
    }
    NMASalesRep rep{};
    rep.byteCount = sizeof rep;
    Put(rep.code, "R1");
    Put(rep.lastName, "Martin");
    NMASalesRepsSetSetField(&rep, NMA_SALESREP_LAST_NAME);
    NMADiscountGrid grid{};
    grid.byteCount = sizeof grid;
    Put(grid.code, "G1");
    // Here index and name agree: column[1] is expected as lowerstep1, and its value[2] as
    // discountls1mp2.
    grid.column[1].lowerStep = 10;
    grid.column[1].value[2] = 5.125;
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_LOWER_STEP(1));
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_VALUE(1, 2));

    constexpr unsigned short kNoCommand = 0;
    // The && chain makes the order plain and stops at the first call for which check returns
    // false; the later ones, NMAConfigEnd among them, are then not made. Whether a call succeeded
    // matters only through what check makes of it.
    return check(NMAProductsBegin(config, kNoCommand, kNoCommand, 0) == config,
                 "NMAProductsBegin") &&
           check(NMAProductsAddProduct(config, &product) == NMA_SUCCEEDED,
                 "NMAProductsAddProduct") &&
           check(NMAProductsAddDelProduct(config, "OLD1") == NMA_SUCCEEDED,
                 "NMAProductsAddDelProduct") &&
           check(NMAProductsEnd(config) == NMA_SUCCEEDED, "NMAProductsEnd") &&
           check(NMAUsersBegin(config, NMA_USERS_COMMAND_COUNTED, kNoCommand, 1) == config,
                 "NMAUsersBegin") &&
           check(NMAUsersAddUser(config, &user) == NMA_SUCCEEDED, "NMAUsersAddUser") &&
           check(NMAUsersEnd(config) == NMA_SUCCEEDED, "NMAUsersEnd") &&
           check(NMASalesRepsBegin(config, kNoCommand, 0) == config, "NMASalesRepsBegin") &&
           check(NMASalesRepsAddSalesRep(config, &rep) == NMA_SUCCEEDED,
                 "NMASalesRepsAddSalesRep") &&
           // Beginning the grids ends the sales representatives.
           check(NMADiscountGridsBegin(config, kNoCommand, 0) == config, "NMADiscountGridsBegin") &&
           check(NMADiscountGridsAddDiscountGrid(config, &grid) == NMA_SUCCEEDED,
                 "NMADiscountGridsAddDiscountGrid") &&
           check(NMADiscountGridsAddDelDiscountGrid(config, "G0") == NMA_SUCCEEDED,
                 "NMADiscountGridsAddDelDiscountGrid") &&
           // Ending the configuration ends the open list.
           check(NMAConfigEnd(config) == config, "NMAConfigEnd");
}

NMAConfig* Build(NMAContext* context, const std::string& picturePath) {
    NMAConfig* config = NMAConfigBegin(context, 0);
    if (config == nullptr) return nullptr;
    const NMAImageHandle picture =
        NMAImageCreateFromFile(context, picturePath.c_str(), MIB_IMAGE_SMALL, 0);
    EXPECT_NE(picture, 0u);
    // Always true, so that one failed call is reported and the rest are still made.
    Fill(config, picture, [](bool succeeded, const char* call) {
        EXPECT_TRUE(succeeded) << call;
        return true;
    });
    // The configuration has ended but nothing is sent yet, so a later upload has to manage without
    // this handle.
    NMAImageFree(picture);
    return config;
}

// Tests compare it byte for byte, so tabs, line ends and the order of elements all count. The
// deletions appear as command 3, and the last argument of NMAUsersBegin as nuvnotsalesrepspecific.
// The entry is inserted as it is, so a caller must pass it already escaped.
std::string ExpectedDocument(const std::string& pictureEntry) {
    return "<?xml version=\"1.0\"?>\r\n"
           "<data nuvbackoffice=\"Demo/15.0.3 NUVKitwell/12.1.745.0\">\r\n"
           "\t<products version=\"1\" command=\"0\" commandcat=\"0\">\r\n"
           "\t\t<product command=\"0\" sku=\"A1\" name=\"Chaise &quot;Oak&quot; &amp; co\">\r\n"
           "\t\t\t<shortdescription>Oak chair</shortdescription>\r\n"
           "\t\t\t<onsale>0</onsale>\r\n"
           "\t\t\t<quantityinstock>0</quantityinstock>\r\n"
           "\t\t\t<price2>19.99</price2>\r\n"
           "\t\t\t<price2taxmode>1</price2taxmode>\r\n"
           "\t\t\t<imagesmall>" +
           pictureEntry +
           "</imagesmall>\r\n"
           "\t\t</product>\r\n"
           "\t\t<product command=\"3\" sku=\"OLD1\"/>\r\n"
           "\t</products>\r\n"
           "\t<users version=\"1\" command=\"11\" commandcat=\"0\" "
           "nuvnotsalesrepspecific=\"1\">\r\n"
           "\t\t<user command=\"0\" email=\"ann@example.com\">\r\n"
           "\t\t\t<firstname>Ann</firstname>\r\n"
           "\t\t\t<city>Lyon</city>\r\n"
           "\t\t\t<billcountry>France</billcountry>\r\n"
           "\t\t\t<discount>2.5</discount>\r\n"
           "\t\t</user>\r\n"
           "\t</users>\r\n"
           "\t<salesreps version=\"1\" command=\"0\">\r\n"
           "\t\t<salesrep command=\"0\" code=\"R1\">\r\n"
           "\t\t\t<lastname>Martin</lastname>\r\n"
           "\t\t</salesrep>\r\n"
           "\t</salesreps>\r\n"
           "\t<discountgrids version=\"1\" command=\"0\">\r\n"
           "\t\t<discountgrid command=\"0\" code=\"G1\">\r\n"
           "\t\t\t<lowerstep1>10</lowerstep1>\r\n"
           "\t\t\t<discountls1mp2>5.125</discountls1mp2>\r\n"
           "\t\t</discountgrid>\r\n"
           "\t\t<discountgrid command=\"3\" code=\"G0\"/>\r\n"
           "\t</discountgrids>\r\n"
           "</data>\r\n";
}

}  // namespace catalogue
