// The catalogue records, as the host fills them and as the document carries them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "RecordFixtures.h"
#include "connector/catalogue/CMibAddress.h"
#include "connector/catalogue/CMibDiscountGrid.h"
#include "connector/catalogue/CMibProduct.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "connector/catalogue/CMibUser.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineOStream.h"
#include "xml/EXMLGenElement.h"

namespace {

using records::Bits;
using records::Child;
using records::Element;
using records::Written;

constexpr uint64_t kAllProductFields = 0x000007FFFFFFFFFE;
constexpr uint64_t kAllUserFields = 0x00000007FFFFFFFE;
constexpr uint64_t kAllSalesRepFields = 0x1E;
constexpr uint64_t kAllGridFields = 0xC0021F87E1F87E1F;

// ---- Products

NMAProduct FullProduct(uint64_t mask) {
    NMAProduct p = records::Zeroed<NMAProduct>(mask);
    records::Copy(p.sku, "A1");
    records::Copy(p.name, "Chair");
    for (uint32_t k = 0; k < 3; ++k) {
        records::Copy(p.category[k].name, ("Cat" + std::to_string(k + 1)).c_str());
        p.category[k].langId = k;
        records::Copy(p.categoryCode[k], ("C" + std::to_string(k + 1)).c_str());
    }
    records::Copy(p.shortDescription, "Short");
    records::Copy(p.longDescription, "Long");
    p.onSale = 1;
    p.quantityInStock = -5;
    p.quantityReorder = 7;
    p.show4OutOfStock = 0;
    p.weight = 1.5;
    p.height = 2;
    p.width = 0.25;
    p.length = 10;
    p.handlingSurcharge1st = 3.1;
    p.handlingSurchargeOthers = 0;
    p.taxRate = 19.6;
    for (uint32_t k = 0; k < 5; ++k) p.price[k] = {10.5 + k, k};
    p.langId = MIB_LANG_SPANISH;
    p.position = 4000000000U;
    p.itemState = 3;
    records::Copy(p.itemComment, "note");
    p.daysToShipping = 2;
    records::Copy(p.discountGridCode, "G1");
    p.sell4OutOfStock = 5;
    p.stockScenario = 200;
    p.showDaysToShip = 1;
    p.showInStockNote = 0;
    p.showStockLevel = 1;
    p.show4OutOfStockOnly = 0;
    records::Copy(p.brand, "Brand & Co");
    p.shipPrice = 4.99;
    p.ecoTaxTF = 0.1;
    p.ecoTaxTI = 0.12;
    return p;
}

std::string WrittenProduct(const NMAProduct& record) {
    CMibProduct product(&record, NMA_COMMAND_ADD_OR_UPDATE);
    return Written(product);
}

TEST(Product, EveryFieldGoesInTheDocumentsOrderWithZeroAndFalseWrittenAsZero) {
    EXPECT_EQ(WrittenProduct(FullProduct(kAllProductFields)),
              Element("<product command=\"0\" sku=\"A1\" name=\"Chair\">",
                      {
                          "<category1 langid=\"0\" nuvcode=\"C1\">Cat1</category1>",
                          "<category2 langid=\"1\" nuvcode=\"C2\">Cat2</category2>",
                          "<category3 langid=\"2\" nuvcode=\"C3\">Cat3</category3>",
                          "<shortdescription>Short</shortdescription>",
                          "<longdescription>Long</longdescription>",
                          "<onsale>1</onsale>",
                          "<quantityinstock>-5</quantityinstock>",
                          "<quantityreorder>7</quantityreorder>",
                          "<show4outofstock>0</show4outofstock>",
                          "<show4outofstockonly>0</show4outofstockonly>",
                          "<sell4outofstock>1</sell4outofstock>",
                          "<stockscenario>200</stockscenario>",
                          "<showdaystoship>1</showdaystoship>",
                          "<showinstocknote>0</showinstocknote>",
                          "<showstocklevel>1</showstocklevel>",
                          "<weight>1.5</weight>",
                          "<dimensionheight>2</dimensionheight>",
                          "<dimensionwidth>0.25</dimensionwidth>",
                          "<dimensionlength>10</dimensionlength>",
                          "<handlingsurcharge1st>3.1</handlingsurcharge1st>",
                          "<handlingsurchargeothers>0</handlingsurchargeothers>",
                          "<taxrate>19.6</taxrate>",
                          "<price1>10.5</price1>",
                          "<price1taxmode>0</price1taxmode>",
                          "<price2>11.5</price2>",
                          "<price2taxmode>1</price2taxmode>",
                          "<price3>12.5</price3>",
                          "<price3taxmode>2</price3taxmode>",
                          "<price4>13.5</price4>",
                          "<price4taxmode>3</price4taxmode>",
                          "<price5>14.5</price5>",
                          "<price5taxmode>4</price5taxmode>",
                          "<langid>2</langid>",
                          "<position>4000000000</position>",
                          "<itemstate>3</itemstate>",
                          "<itemcomment>note</itemcomment>",
                          "<daystoshipping>2</daystoshipping>",
                          "<discountgridcode>G1</discountgridcode>",
                          "<brand>Brand &amp; Co</brand>",
                          "<shipprice>4.99</shipprice>",
                          "<ecotaxTF>0.1</ecotaxTF>",
                          "<ecotaxTI>0.12</ecotaxTI>",
                      },
                      "</product>"));
}

TEST(Product, OnlyTheFieldsWhoseBitsAreSetAreRead) {
    const char* head = "<product command=\"0\" sku=\"A1\" name=\"Chair\">";
    struct Case {
        uint64_t mask;
        std::string written;
    };
    const Case cases[] = {
        {Bits({NMA_PRODUCT_SHORT_DESCRIPTION}),
         Element(head, {"<shortdescription>Short</shortdescription>"}, "</product>")},
        {Bits({NMA_PRODUCT_PRICE2, NMA_PRODUCT_PRICE4}),
         Element(head,
                 {"<price2>11.5</price2>", "<price2taxmode>1</price2taxmode>",
                  "<price4>13.5</price4>", "<price4taxmode>3</price4taxmode>"},
                 "</product>")},
        {Bits({NMA_PRODUCT_CATEGORY2, NMA_PRODUCT_CATEGORY3, NMA_PRODUCT_CATEGORY2_CODE,
               NMA_PRODUCT_CATEGORY3_CODE}),
         Element(head,
                 {"<category2 langid=\"1\" nuvcode=\"C2\">Cat2</category2>",
                  "<category3 langid=\"2\" nuvcode=\"C3\">Cat3</category3>"},
                 "</product>")},
        // A code goes with its category only; a category goes without its code.
        {Bits({NMA_PRODUCT_CATEGORY2_CODE, NMA_PRODUCT_CATEGORY3}),
         Element(head, {"<category3 langid=\"2\">Cat3</category3>"}, "</product>")},
        // No picture: a handle of 0.
        {Bits({NMA_PRODUCT_IMAGE_BIG, NMA_PRODUCT_IMAGE_SMALL}),
         "\t\t<product command=\"0\" sku=\"A1\" name=\"Chair\"/>\r\n"},
        // Bit 0 and the bits past the last field name nothing.
        {Bits({0, 43, 50, 63}), "\t\t<product command=\"0\" sku=\"A1\" name=\"Chair\"/>\r\n"},
    };
    for (const auto& [mask, written] : cases) {
        EXPECT_EQ(WrittenProduct(FullProduct(mask)), written) << mask;
    }
}

TEST(Product, AnEmptyNameIsLeftOutAndAnEmptySkuIsNot) {
    NMAProduct record = FullProduct(0);
    record.sku[0] = '\0';
    record.name[0] = '\0';
    EXPECT_EQ(WrittenProduct(record), "\t\t<product command=\"0\" sku=\"\"/>\r\n");
}

TEST(Product, ACategoryNotYetGivenALanguageHasNone) {
    Chaine text;
    {
        EInetChaineOStream out(&text, CodeOf(Charset::Windows1252));
        EXMLGenElement record("product", &out, EXMLGenElement::kNoIndent);
        CMibCategory().Write(&record, 0, CMibTaggedChaine());
        record.Close();
    }
    EXPECT_NE(text.View().find("<category1 langid=\"-1\""), std::string_view::npos) << text.View();
}

TEST(Product, AnRtfLongDescriptionGoesAsItsPlainText) {
    struct Case {
        const char* description;
        const char* written;
    };
    const Case cases[] = {
        {"\r\n {\\rtf1\\ansi Hello {\\b world}}", "Hello world"},
        {"Plain {\\rtf1 text}", "Plain {\\rtf1 text}"},
    };
    for (const auto& [description, written] : cases) {
        NMAProduct record = FullProduct(Bits({NMA_PRODUCT_LONG_DESCRIPTION}));
        records::Copy(record.longDescription, description);
        EXPECT_EQ(WrittenProduct(record),
                  Element("<product command=\"0\" sku=\"A1\" name=\"Chair\">",
                          {"<longdescription>" + std::string(written) + "</longdescription>"},
                          "</product>"))
            << description;
    }
}

TEST(Product, ADeletionCarriesItsSkuAlone) {
    CMibDeleteProduct deletion("A1");
    EXPECT_EQ(Written(deletion), "\t\t<product command=\"3\" sku=\"A1\"/>\r\n");
    EXPECT_TRUE(deletion.GetAttachedFiles().IsEmpty());
}

// ---- Byte counts

TEST(Product, AFieldThatTheByteCountCutsIsNotRead) {
    const uint32_t shortEnd = offsetof(NMAProduct, shortDescription) + 4001;
    const uint32_t priceEnd = offsetof(NMAProduct, price) + sizeof(NMAProductPrice);
    const char* head = "<product command=\"0\" sku=\"A1\" name=\"Chair\">";
    struct Case {
        uint32_t count;
        uint64_t mask;
        std::string written;
    };
    const Case cases[] = {
        {shortEnd - 1, Bits({NMA_PRODUCT_SHORT_DESCRIPTION}),
         "\t\t<product command=\"0\" sku=\"A1\" name=\"Chair\"/>\r\n"},
        {shortEnd, Bits({NMA_PRODUCT_SHORT_DESCRIPTION}),
         Element(head, {"<shortdescription>Short</shortdescription>"}, "</product>")},
        // The price is read with its tax mode, or not at all.
        {priceEnd - 1, Bits({NMA_PRODUCT_PRICE1}),
         "\t\t<product command=\"0\" sku=\"A1\" name=\"Chair\"/>\r\n"},
        {priceEnd, Bits({NMA_PRODUCT_PRICE1}),
         Element(head, {"<price1>10.5</price1>", "<price1taxmode>0</price1taxmode>"},
                 "</product>")},
        // The name is cut: the key alone.
        {offsetof(NMAProduct, name) + 100, Bits({NMA_PRODUCT_SHORT_DESCRIPTION}),
         "\t\t<product command=\"0\" sku=\"A1\"/>\r\n"},
        // The key is cut, and the mask is not covered: nothing but the command.
        {offsetof(NMAProduct, sku) + 20, Bits({NMA_PRODUCT_SHORT_DESCRIPTION}),
         "\t\t<product command=\"0\" sku=\"\"/>\r\n"},
        {CMibRecordReader::kMaskOffset + 7, ~uint64_t{0},
         "\t\t<product command=\"0\" sku=\"\"/>\r\n"},
    };
    for (const auto& [count, mask, written] : cases) {
        NMAProduct record = FullProduct(mask);
        record.byteCount = count;
        EXPECT_EQ(WrittenProduct(record), written) << count;
    }
}

TEST(Product, ATextThatFillsItsFieldEndsThere) {
    NMAProduct record = FullProduct(Bits({NMA_PRODUCT_ITEM_COMMENT, NMA_PRODUCT_BRAND}));
    std::memset(record.itemComment, 'x', sizeof(record.itemComment));
    record.daysToShipping = 0x41414141;  // "AAAA", right after the comment
    std::memset(record.brand, 'b', sizeof(record.brand));
    record.byteCount = offsetof(NMAProduct, brand) + sizeof(record.brand);
    EXPECT_EQ(WrittenProduct(record),
              Element("<product command=\"0\" sku=\"A1\" name=\"Chair\">",
                      {"<itemcomment>" + std::string(50, 'x') + "</itemcomment>",
                       "<brand>" + std::string(51, 'b') + "</brand>"},
                      "</product>"));
}

// ---- Users and sales representatives

NMAUser FullUser(uint64_t mask) {
    NMAUser u = records::Zeroed<NMAUser>(mask);
    records::Copy(u.email, "ann@example.test");
    records::Copy(u.firstName, "Ann");
    records::Copy(u.lastName, "Lee");
    records::Copy(u.password, "pw");
    records::Copy(u.company, "Lee Ltd");
    for (NMAAddress* address : {&u.address, &u.billAddress}) {
        const std::string tag = address == &u.address ? "" : "B";
        records::Copy(address->address, (tag + "1 Main St").c_str());
        records::Copy(address->city, (tag + "Lyon").c_str());
        records::Copy(address->state, (tag + "RA").c_str());
        records::Copy(address->zipCode, (tag + "69001").c_str());
        records::Copy(address->country, (tag + "France").c_str());
    }
    records::Copy(u.phone, "0102");
    records::Copy(u.fax, "0103");
    u.removeFromNewsletter = 0;
    records::Copy(u.comment, "c");
    for (uint32_t k = 0; k < 4; ++k) {
        records::Copy(u.category[k], ("U" + std::to_string(k + 1)).c_str());
    }
    u.itemState = 1;
    records::Copy(u.itemComment, "ic");
    u.langId = MIB_LANG_GERMAN;
    records::Copy(u.vatNumber, "FR1");
    u.priceIdx = -2;
    u.discount = 5.5;
    u.customerAccount = 1;
    records::Copy(u.salesRepCode, "R1");
    records::Copy(u.discountGridCode, "G2");
    records::Copy(u.customerId, "C42");
    records::Copy(u.accountCode, "411");
    records::Copy(u.mobilePhone, "0607");
    return u;
}

std::string WrittenUser(const NMAUser& record) {
    CMibUser user(&record, NMA_COMMAND_ADD_OR_UPDATE);
    return Written(user);
}

TEST(User, EveryFieldGoesInTheDocumentsOrder) {
    EXPECT_EQ(WrittenUser(FullUser(kAllUserFields)),
              Element("<user command=\"0\" email=\"ann@example.test\">",
                      {
                          "<firstname>Ann</firstname>",
                          "<lastname>Lee</lastname>",
                          "<password>pw</password>",
                          "<company>Lee Ltd</company>",
                          "<address>1 Main St</address>",
                          "<city>Lyon</city>",
                          "<state>RA</state>",
                          "<zipcode>69001</zipcode>",
                          "<country>France</country>",
                          "<phone>0102</phone>",
                          "<fax>0103</fax>",
                          "<billaddress>B1 Main St</billaddress>",
                          "<billcity>BLyon</billcity>",
                          "<billstate>BRA</billstate>",
                          "<billzipcode>B69001</billzipcode>",
                          "<billcountry>BFrance</billcountry>",
                          "<removefromnewsletter>0</removefromnewsletter>",
                          "<comment>c</comment>",
                          "<category1 langid=\"-1\">U1</category1>",
                          "<category2 langid=\"-1\">U2</category2>",
                          "<category3 langid=\"-1\">U3</category3>",
                          "<category4 langid=\"-1\">U4</category4>",
                          "<itemstate>1</itemstate>",
                          "<itemcomment>ic</itemcomment>",
                          "<langid>3</langid>",
                          "<vatnumber>FR1</vatnumber>",
                          "<priceidx>-2</priceidx>",
                          "<discount>5.5</discount>",
                          "<customeraccount>1</customeraccount>",
                          "<salesrepcode>R1</salesrepcode>",
                          "<discountgridcode>G2</discountgridcode>",
                          "<nuvtierscode>411</nuvtierscode>",
                          "<nuvcustomerid>C42</nuvcustomerid>",
                          "<nuvmobilephone>0607</nuvmobilephone>",
                      },
                      "</user>"));
}

TEST(User, OnlyTheFieldsWhoseBitsAreSetAreRead) {
    const char* head = "<user command=\"0\" email=\"ann@example.test\">";
    struct Case {
        uint64_t mask;
        std::string written;
    };
    const Case cases[] = {
        {Bits({NMA_USER_ADDRESS, NMA_USER_BILL_COUNTRY}),
         Element(head, {"<address>1 Main St</address>", "<billcountry>BFrance</billcountry>"},
                 "</user>")},
        {Bits({NMA_USER_COMPANY, NMA_USER_PHONE, NMA_USER_FAX}),
         Element(head, {"<company>Lee Ltd</company>", "<phone>0102</phone>", "<fax>0103</fax>"},
                 "</user>")},
        {Bits({NMA_USER_CATEGORY1, NMA_USER_CATEGORY3}),
         Element(
             head,
             {"<category1 langid=\"-1\">U1</category1>", "<category3 langid=\"-1\">U3</category3>"},
             "</user>")},
        {Bits({NMA_USER_FIRST_NAME}), Element(head, {"<firstname>Ann</firstname>"}, "</user>")},
    };
    for (const auto& [mask, written] : cases) {
        EXPECT_EQ(WrittenUser(FullUser(mask)), written) << mask;
    }
}

TEST(User, TheKeyIsReadWithinItsFieldAndTheCount) {
    NMAUser record = FullUser(Bits({NMA_USER_FIRST_NAME}));
    record.email[0] = '\0';
    EXPECT_EQ(WrittenUser(record), Element("<user command=\"0\" email=\"\">",
                                           {"<firstname>Ann</firstname>"}, "</user>"));

    // An e-mail that fills its field does not run into the first name.
    record = FullUser(0);
    std::memset(record.email, 'e', sizeof(record.email));
    EXPECT_EQ(WrittenUser(record),
              "\t\t<user command=\"0\" email=\"" + std::string(51, 'e') + "\"/>\r\n");

    // The first name is cut.
    record = FullUser(Bits({NMA_USER_FIRST_NAME}));
    record.byteCount = offsetof(NMAUser, firstName) + sizeof(record.firstName) - 1;
    EXPECT_EQ(WrittenUser(record), "\t\t<user command=\"0\" email=\"ann@example.test\"/>\r\n");
}

TEST(User, ADeletionCarriesItsKeyAlone) {
    CMibDeleteUser deletion("ann@example.test");
    EXPECT_EQ(Written(deletion), "\t\t<user command=\"3\" email=\"ann@example.test\"/>\r\n");
}

NMASalesRep FullSalesRep(uint64_t mask) {
    NMASalesRep s = records::Zeroed<NMASalesRep>(mask);
    records::Copy(s.code, "R1");
    records::Copy(s.firstName, "Bob");
    records::Copy(s.lastName, "Ray");
    records::Copy(s.email, "bob@example.test");
    records::Copy(s.password, "secret");
    return s;
}

std::string WrittenSalesRep(const NMASalesRep& record) {
    CMibSalesRep salesRep(&record, NMA_COMMAND_ADD_OR_UPDATE);
    return Written(salesRep);
}

TEST(SalesRep, TheFieldsWhoseBitsAreSetGoInTheDocumentsOrder) {
    const char* head = "<salesrep command=\"0\" code=\"R1\">";
    NMASalesRep noEmail = FullSalesRep(Bits({NMA_SALESREP_EMAIL}));
    noEmail.email[0] = '\0';
    struct Case {
        NMASalesRep record;
        std::string written;
    };
    const Case cases[] = {
        {FullSalesRep(kAllSalesRepFields),
         Element(head,
                 {"<firstname>Bob</firstname>", "<lastname>Ray</lastname>",
                  "<email>bob@example.test</email>", "<password>secret</password>"},
                 "</salesrep>")},
        {noEmail, Element(head, {"<email/>"}, "</salesrep>")},
        {FullSalesRep(Bits({NMA_SALESREP_PASSWORD})),
         Element(head, {"<password>secret</password>"}, "</salesrep>")},
    };
    for (const auto& [record, written] : cases) {
        EXPECT_EQ(WrittenSalesRep(record), written);
    }

    CMibDeleteSalesRep deletion("R1");
    EXPECT_EQ(Written(deletion), "\t\t<salesrep command=\"3\" code=\"R1\"/>\r\n");
}

TEST(Address, ClearedFieldsAreWrittenEmptyAndResetOnesNotAtAll) {
    CMibAddress address;
    address.Clear();
    Chaine text;
    {
        EInetChaineOStream out(&text, CodeOf(Charset::Windows1252));
        EXMLGenElement user("user", &out, 0);
        EXPECT_EQ(address.Write(&user, "bill"), &user);
        address.Reset();
        address.Write(&user, Chaine());
        user.Close();
    }
    EXPECT_EQ(text.View(),
              "<user>\r\n\t<billaddress/>\r\n\t<billcity/>\r\n\t<billstate/>\r\n"
              "\t<billzipcode/>\r\n\t<billcountry/>\r\n</user>\r\n");
}

// ---- Discount grids

NMADiscountGrid FullGrid(uint64_t mask) {
    NMADiscountGrid g = records::Zeroed<NMADiscountGrid>(mask);
    records::Copy(g.code, "G1");
    records::Copy(g.name, "Volume");
    g.type = 2;
    for (uint32_t c = 0; c < 5; ++c) {
        g.column[c].lowerStep = 100.0 * (c + 1);
        for (uint32_t j = 0; j < 5; ++j) g.column[c].value[j] = c + j / 10.0;
        // Copied in, since the packed field may lie off the alignment of a double.
        constexpr double kNeverRead[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        std::memcpy(g.column[c].unused, kNeverRead, sizeof(kNeverRead));
    }
    return g;
}

std::string WrittenGrid(const NMADiscountGrid& record) {
    CMibDiscountGrid grid(&record, NMA_COMMAND_ADD_OR_UPDATE);
    return Written(grid);
}

TEST(DiscountGrid, EveryFieldGoesColumnByColumn) {
    std::vector<std::string> children = {"<name>Volume</name>", "<type>2</type>"};
    for (uint32_t c = 0; c < 5; ++c) {
        const std::string column = std::to_string(c);
        children.push_back(Child("lowerstep" + column, std::to_string(100 * (c + 1))));
        for (uint32_t j = 0; j < 5; ++j) {
            const std::string value = j == 0 ? column : column + "." + std::to_string(j);
            children.push_back(Child("discountls" + column + "mp" + std::to_string(j), value));
        }
    }
    EXPECT_EQ(WrittenGrid(FullGrid(kAllGridFields)),
              Element("<discountgrid command=\"0\" code=\"G1\">", children, "</discountgrid>"));
}

TEST(DiscountGrid, AColumnIsThereWhenItsMaskHasABit) {
    const char* head = "<discountgrid command=\"0\" code=\"G1\">";
    const std::string nothing = "\t\t<discountgrid command=\"0\" code=\"G1\"/>\r\n";
    struct Case {
        uint64_t mask;
        std::string written;
    };
    const Case cases[] = {
        {Bits({NMA_DISCOUNTGRID_VALUE(1, 2)}),
         Element(head, {"<discountls1mp2>1.2</discountls1mp2>"}, "</discountgrid>")},
        {Bits({NMA_DISCOUNTGRID_NAME, NMA_DISCOUNTGRID_TYPE, NMA_DISCOUNTGRID_VALUE(1, 2)}),
         Element(head,
                 {"<name>Volume</name>", "<type>2</type>", "<discountls1mp2>1.2</discountls1mp2>"},
                 "</discountgrid>")},
        // Bits 5 to 8 of a column's group are no field.
        {Bits({17}), nothing},
        {Bits({NMA_DISCOUNTGRID_LOWER_STEP(0)}),
         Element(head, {"<lowerstep0>100</lowerstep0>"}, "</discountgrid>")},
        {Bits({NMA_DISCOUNTGRID_LOWER_STEP(1)}),
         Element(head, {"<lowerstep1>200</lowerstep1>"}, "</discountgrid>")},
        {Bits({50, 61}), nothing},
    };
    for (const auto& [mask, written] : cases) {
        EXPECT_EQ(WrittenGrid(FullGrid(mask)), written) << mask;
    }

    // A column of set bits whose fields the count leaves out is there, and empty.
    NMADiscountGrid cut = FullGrid(Bits({NMA_DISCOUNTGRID_VALUE(4, 4)}));
    cut.byteCount = offsetof(NMADiscountGrid, column[4].value[4]) + 7;
    const CMibDiscountGrid grid(&cut, NMA_COMMAND_ADD_OR_UPDATE);
    ASSERT_EQ(grid.GetColumns().GetEntries().Count(), 1U);
    EXPECT_EQ(grid.GetColumns().GetEntries().GetKeyAt(0), 4U);
    EXPECT_TRUE(grid.GetColumns().GetEntries()[0].value.GetValues().IsEmpty());
}

TEST(DiscountGrid, ADeletionCarriesItsCodeAlone) {
    CMibDeleteDiscountGrid deletion("G1");
    EXPECT_EQ(Written(deletion), "\t\t<discountgrid command=\"3\" code=\"G1\"/>\r\n");
}

}  // namespace
