#include "system/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace catalogue {
namespace {

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

void Add(NMAConfig* config, const NMAProduct& product) {
    EXPECT_EQ(NMAProductsAddProduct(config, &product), NMA_SUCCEEDED);
}

}  // namespace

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

NMAConfig* Build(NMAContext* context, const std::string& picturePath) {
    NMAConfig* config = NMAConfigBegin(context, 0);
    if (config == nullptr) return nullptr;

    EXPECT_EQ(NMAProductsBegin(config, 0, 0, 0), config);
    NMAProduct product{};
    product.byteCount = sizeof product;
    Put(product.sku, "A1");
    Put(product.name, "Chaise \"Oak\" & co");
    Put(product.shortDescription, "Oak chair");
    product.price[1].price = 19.99;
    product.price[1].taxMode = 1;
    product.quantityInStock = 0;
    product.onSale = 0;
    // Read through a copy: the record's fields are not aligned.
    const NMAImageHandle picture =
        NMAImageCreateFromFile(context, picturePath.c_str(), MIB_IMAGE_SMALL, 0);
    EXPECT_NE(picture, 0u);
    product.imageSmall = picture;
    for (unsigned short field :
         {NMA_PRODUCT_SHORT_DESCRIPTION, NMA_PRODUCT_ON_SALE, NMA_PRODUCT_QUANTITY_IN_STOCK,
          NMA_PRODUCT_PRICE2, NMA_PRODUCT_IMAGE_SMALL}) {
        NMAProductsSetSetField(&product, field);
    }
    Add(config, product);
    NMAImageFree(picture);
    EXPECT_EQ(NMAProductsAddDelProduct(config, "OLD1"), NMA_SUCCEEDED);
    EXPECT_EQ(NMAProductsEnd(config), NMA_SUCCEEDED);

    EXPECT_EQ(NMAUsersBegin(config, NMA_USERS_COMMAND_COUNTED, 0, 1), config);
    NMAUser user{};
    user.byteCount = sizeof user;
    Put(user.email, "ann@example.com");
    Put(user.firstName, "Ann");
    Put(user.address.city, "Lyon");
    Put(user.billAddress.country, "France");
    user.discount = 2.5;
    for (unsigned short field :
         {NMA_USER_FIRST_NAME, NMA_USER_CITY, NMA_USER_BILL_COUNTRY, NMA_USER_DISCOUNT}) {
        NMAUsersSetSetField(&user, field);
    }
    EXPECT_EQ(NMAUsersAddUser(config, &user), NMA_SUCCEEDED);
    EXPECT_EQ(NMAUsersEnd(config), NMA_SUCCEEDED);

    EXPECT_EQ(NMASalesRepsBegin(config, 0, 0), config);
    NMASalesRep rep{};
    rep.byteCount = sizeof rep;
    Put(rep.code, "R1");
    Put(rep.lastName, "Martin");
    NMASalesRepsSetSetField(&rep, NMA_SALESREP_LAST_NAME);
    EXPECT_EQ(NMASalesRepsAddSalesRep(config, &rep), NMA_SUCCEEDED);

    // Beginning the grids ends the sales representatives.
    EXPECT_EQ(NMADiscountGridsBegin(config, 0, 0), config);
    NMADiscountGrid grid{};
    grid.byteCount = sizeof grid;
    Put(grid.code, "G1");
    grid.column[1].lowerStep = 10;
    grid.column[1].value[2] = 5.125;
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_LOWER_STEP(1));
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_VALUE(1, 2));
    EXPECT_EQ(NMADiscountGridsAddDiscountGrid(config, &grid), NMA_SUCCEEDED);
    EXPECT_EQ(NMADiscountGridsAddDelDiscountGrid(config, "G0"), NMA_SUCCEEDED);

    // Ending the configuration ends the open list.
    EXPECT_EQ(NMAConfigEnd(config), config);
    return config;
}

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
