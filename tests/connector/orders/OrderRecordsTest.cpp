#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "NUVMbAPI.h"
#include "connector/orders/CMibOrder.h"
#include "connector/orders/CMibOrders.h"
#include "connector/orders/CMibReadOrders.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineIStream.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The orders reader over a document without the service's envelope.
class OrderReader {
public:
    OrderReader(const std::string& document, bool countryNames)
        : in_(Chaine(kDeclaration + document)),
          reader_(&in_, Chaine(), countryNames ? 1 : 0, CodeOf(Charset::Undecided)) {}

    // The next order into `order`, or into `record`: false when the document has no more.
    bool Next() { return reader_.ReadOrder(order); }
    bool NextInto(CMibOrder& record) { return reader_.ReadOrder(record); }
    const CMibOrders& Header() { return reader_.ReadHeader(); }

    CMibOrder order;

private:
    EInetChaineIStream in_;
    CMibReadOrders reader_;
};

// The host's structures, zeroed with their byte count set, read back at byte offsets.
template <class Block>
struct HostBlock {
    HostBlock() {
        std::memset(&block, 0, sizeof block);
        block.byteCount = sizeof block;
    }

    template <class T>
    T At(size_t offset) const {
        T value;
        std::memcpy(&value, Bytes() + offset, sizeof value);
        return value;
    }
    // The text of the field, which must end inside it.
    std::string TextAt(size_t offset, size_t width) const {
        return {Bytes() + offset, strnlen(Bytes() + offset, width - 1)};
    }
    const char* Bytes() const { return reinterpret_cast<const char*>(&block); }

    Block block;
};

HostBlock<NMAOrder> CopyOf(const CMibOrder& order) {
    HostBlock<NMAOrder> host;
    order.CopyTo(&host.block);
    return host;
}

HostBlock<NMAOrderLine> LineOf(const CMibOrder& order, uint32_t index) {
    HostBlock<NMAOrderLine> host;
    order.CopyLineTo(index, &host.block);
    return host;
}

using Variables = std::vector<std::pair<std::string, std::string>>;

Variables VariablesOf(const CMibVarPersos& variables) {
    Variables pairs;
    for (uint32_t i = 0; i < variables.GetCount(); ++i) {
        HostBlock<NMAVarPerso> host;
        variables.CopyPairTo(i, &host.block);
        pairs.emplace_back(host.TextAt(132, 32), host.TextAt(164, 1024));
    }
    return pairs;
}

std::string DateText(const char* text) {
    ETimeStamp stamp;
    EXPECT_TRUE(stamp.ParseFreeForm(text));
    return stamp.FormatShortDateTime(ETimeZone::Local()).Left(31).c_str();
}

const std::string kFullOrder =
    R"(<orders version="1" datebegin="2026-03-01 00:00:00" dateend="2026-03-31 23:59:59">
<order id="1017">
 <orderdate>2026-03-04 10:20:30</orderdate>
 <shippingname>Express</shippingname><nuvshippingcode>EXP</nuvshippingcode>
 <nuvpaymentcode>CB</nuvpaymentcode><shippingprice>7.5</shippingprice>
 <shippingtaxrate>20</shippingtaxrate><paymentname>Card</paymentname><cctype>3</cctype>
 <ccnumber>4970101122334455</ccnumber><ccexpiresmonth>11</ccexpiresmonth>
 <ccexpiresyear>2029</ccexpiresyear><ccholdername>Anna Berg</ccholdername>
 <specialinstructions>Leave at the door</specialinstructions><totalprice>100.25</totalprice>
 <salestaxestotal>20.05</salestaxestotal><grandtotalprice>127.8</grandtotalprice>
 <orderstatuscode>2</orderstatuscode><taxmode>1</taxmode><pmprocessorcode>9</pmprocessorcode>
 <nuvremise>5.5</nuvremise><nuvtypepiece>4</nuvtypepiece><nuvtotalpaid>127.8</nuvtotalpaid>
 <nuvinternal>513</nuvinternal><nuvsourceid>SRC-77</nuvsourceid>
 <nuvdatech>2026-03-05 08:00:00</nuvdatech><salesrepcode>REP12</salesrepcode>
 <discountrate>2.5</discountrate><discountamount>3.25</discountamount>
 <nuvuseragent>Browser/1.0</nuvuseragent><totalecotaxti>0.42</totalecotaxti>
 <cccvv2>123</cccvv2><nuvprefix>WEB</nuvprefix>
 <customer id="88" firstname="Anna" lastname="Berg">
  <email>anna@example.org</email><company>Berg AB</company><phone>0102030405</phone>
  <fax>0102030406</fax><address>1 Main Street</address><city>Lyon</city><state>Rhone</state>
  <zipcode>69001</zipcode><country>France</country><countrycode>FR</countrycode>
  <billaddress>2 Side Road</billaddress><billcity>Oslo</billcity><billstate>Oslo</billstate>
  <billzipcode>0150</billzipcode><billcountry>Norway</billcountry>
  <billcountrycode>NO</billcountrycode><nuvtierscode>C0042</nuvtierscode>
  <nuvmobilephone>0611223344</nuvmobilephone>
 </customer>
 <nuvvarpersos><varperso name="gift" value="yes"/></nuvvarpersos>
 <items>
  <item id="7" sku="SKU-1" skudefault="SKU-D" name="Chair">
   <quantity>2.9</quantity><price>10.5</price><taxratevalue>20</taxratevalue>
   <nuvremise>1.5</nuvremise><grossprice>12.6</grossprice><discount>0.75</discount>
   <ecotaxti>0.3</ecotaxti><customfieldname>Engraving</customfieldname>
   <customfieldvalue>For A.</customfieldvalue><option1name>Colour</option1name>
   <option1value>Red</option1value><option2name>Size</option2name><option2value>L</option2value>
   <nuvvarpersos><varperso name="wrap" value="blue"/></nuvvarpersos>
  </item>
  <item id="8" sku="SKU-2" name="Table"><quantity>1</quantity></item>
 </items>
</order>
</orders>)";

TEST(OrderRecords, EveryFieldOfAnOrderReachesItsOffset) {
    OrderReader reader(kFullOrder, false);
    ASSERT_TRUE(reader.Next());
    const HostBlock<NMAOrder> host = CopyOf(reader.order);

    EXPECT_EQ(host.At<uint32_t>(0), 7848U);
    EXPECT_EQ(host.At<uint32_t>(4), 1017U);
    EXPECT_EQ(host.At<uint32_t>(8), 4U);
    EXPECT_EQ(host.TextAt(12, 32), DateText("2026-03-04 10:20:30"));
    EXPECT_EQ(host.TextAt(44, 101), "Express");
    EXPECT_EQ(host.At<double>(145), 7.5);
    EXPECT_EQ(host.At<double>(153), 20.0);
    EXPECT_EQ(host.TextAt(161, 101), "Card");
    EXPECT_EQ(host.At<uint32_t>(262), 3U);
    EXPECT_EQ(host.TextAt(266, 31), "4970101122334455");
    EXPECT_EQ(host.At<uint32_t>(297), 11U);
    EXPECT_EQ(host.At<uint32_t>(301), 2029U);
    EXPECT_EQ(host.TextAt(305, 51), "Anna Berg");
    EXPECT_EQ(host.TextAt(356, 4001), "Leave at the door");
    EXPECT_EQ(host.At<double>(4357), 100.25);
    EXPECT_EQ(host.At<double>(4365), 20.05);
    EXPECT_EQ(host.At<double>(4373), 127.8);
    EXPECT_EQ(host.At<uint32_t>(4381), 2U);
    EXPECT_EQ(host.At<uint32_t>(4385), 1U);
    EXPECT_EQ(host.At<uint32_t>(4389), 9U);
    EXPECT_EQ(host.At<double>(4393), 5.5);
    // The customer block.
    EXPECT_EQ(host.At<uint32_t>(4401), 88U);
    EXPECT_EQ(host.TextAt(4401 + 4, 31), "Anna");
    EXPECT_EQ(host.TextAt(4401 + 35, 51), "Berg");
    EXPECT_EQ(host.TextAt(4401 + 86, 51), "anna@example.org");
    EXPECT_EQ(host.TextAt(4401 + 137, 51), "Berg AB");
    EXPECT_EQ(host.TextAt(4401 + 188, 31), "0102030405");
    EXPECT_EQ(host.TextAt(4401 + 219, 31), "0102030406");
    EXPECT_EQ(host.TextAt(4651, 256), "1 Main Street");
    EXPECT_EQ(host.TextAt(4651 + 256, 51), "Lyon");
    EXPECT_EQ(host.TextAt(4651 + 307, 31), "Rhone");
    EXPECT_EQ(host.TextAt(4651 + 338, 21), "69001");
    EXPECT_EQ(host.TextAt(4651 + 359, 51), "France");
    EXPECT_EQ(host.TextAt(5061, 256), "2 Side Road");
    EXPECT_EQ(host.TextAt(5061 + 256, 51), "Oslo");
    EXPECT_EQ(host.TextAt(5061 + 307, 31), "Oslo");
    EXPECT_EQ(host.TextAt(5061 + 338, 21), "0150");
    EXPECT_EQ(host.TextAt(5061 + 359, 51), "Norway");
    // After the customer.
    EXPECT_EQ(host.At<double>(5471), 127.8);
    EXPECT_EQ(host.At<uint16_t>(5479), 513U);
    EXPECT_EQ(host.TextAt(5481, 16), "C0042");
    EXPECT_EQ(host.TextAt(5497, 8), "EXP");
    EXPECT_EQ(host.TextAt(5505, 8), "CB");
    EXPECT_EQ(host.TextAt(5513, 12), "SRC-77");
    EXPECT_EQ(host.TextAt(5525, 32), DateText("2026-03-05 08:00:00"));
    EXPECT_EQ(host.TextAt(5557, 7), "REP12");
    EXPECT_EQ(host.At<double>(5564), 2.5);
    EXPECT_EQ(host.At<double>(5572), 3.25);
    EXPECT_EQ(host.TextAt(5580, 51), "France");
    EXPECT_EQ(host.TextAt(5631, 3), "FR");
    EXPECT_EQ(host.TextAt(5634, 51), "Norway");
    EXPECT_EQ(host.TextAt(5685, 3), "NO");
    EXPECT_EQ(host.TextAt(5688, 31), "0611223344");
    EXPECT_EQ(host.TextAt(5719, 2048), "Browser/1.0");
    EXPECT_EQ(host.TextAt(7767, 31), "1017");
    EXPECT_EQ(host.TextAt(7798, 31), "88");
    EXPECT_EQ(host.At<double>(7829), 0.42);
    EXPECT_EQ(host.TextAt(7837, 7), "123");
    EXPECT_EQ(host.TextAt(7844, 4), "WEB");

    EXPECT_EQ(VariablesOf(reader.order.GetVarPersos()), (Variables{{"gift", "yes"}}));
    ASSERT_EQ(reader.order.GetLines().Count(), 2U);
    EXPECT_EQ(reader.order.GetLines()[1].GetId(), 8U);
    EXPECT_FALSE(reader.Next());
}

TEST(OrderRecords, EveryFieldOfALineReachesItsOffset) {
    OrderReader reader(kFullOrder, false);
    ASSERT_TRUE(reader.Next());
    const HostBlock<NMAOrderLine> line = LineOf(reader.order, 0);

    EXPECT_EQ(line.At<uint32_t>(0), 1007U);
    EXPECT_EQ(line.At<uint32_t>(4), 7U);
    EXPECT_EQ(line.TextAt(8, 41), "SKU-1");
    EXPECT_EQ(line.TextAt(49, 41), "SKU-D");
    EXPECT_EQ(line.TextAt(90, 101), "Chair");
    EXPECT_EQ(line.At<int32_t>(191), 2);
    EXPECT_EQ(line.At<double>(195), 10.5);
    EXPECT_EQ(line.At<double>(203), 20.0);
    EXPECT_EQ(line.At<double>(211), 1.5);
    EXPECT_EQ(line.TextAt(219, 101), "Engraving");
    EXPECT_EQ(line.TextAt(320, 151), "For A.");
    EXPECT_EQ(line.TextAt(471, 101), "Colour");
    EXPECT_EQ(line.TextAt(572, 101), "Size");
    EXPECT_EQ(line.TextAt(673, 151), "Red");
    EXPECT_EQ(line.TextAt(824, 151), "L");
    EXPECT_EQ(line.At<double>(975), 12.6);
    EXPECT_EQ(line.At<double>(983), 0.75);
    EXPECT_EQ(line.At<double>(991), 2.9);
    EXPECT_EQ(line.At<double>(999), 0.3);
    EXPECT_EQ(VariablesOf(reader.order.GetLines()[0].GetVarPersos()),
              (Variables{{"wrap", "blue"}}));

    // The second line has only what its item gives: nothing of the first.
    const HostBlock<NMAOrderLine> second = LineOf(reader.order, 1);
    EXPECT_EQ(second.TextAt(8, 41), "SKU-2");
    EXPECT_EQ(second.TextAt(49, 41), "");
    EXPECT_EQ(second.TextAt(219, 101), "");
    EXPECT_EQ(second.TextAt(471, 101), "");
    EXPECT_EQ(second.At<double>(195), 0.0);
    EXPECT_EQ(second.At<double>(991), 1.0);
    EXPECT_EQ(reader.order.GetLines()[1].GetVarPersos().GetCount(), 0U);
}

TEST(OrderRecords, TheHeaderGivesTheVersionAndThePeriod) {
    OrderReader reader(kFullOrder, false);
    ASSERT_TRUE(reader.Next());
    ETimeStamp begin;
    ETimeStamp end;
    ASSERT_TRUE(begin.ParseFreeForm("2026-03-01 00:00:00"));
    ASSERT_TRUE(end.ParseFreeForm("2026-03-31 23:59:59"));
    EXPECT_EQ(reader.Header().GetVersion(), 1U);
    EXPECT_EQ(reader.Header().GetDateBegin(), begin);
    EXPECT_EQ(reader.Header().GetDateEnd(), end);
}

TEST(OrderRecords, TheCountryFlagChoosesWhichFormTheAddressesHold) {
    struct Case {
        bool countryNames;
        const char* shippingInAddress;
        const char* billingInAddress;
    };
    for (const Case& c : {Case{false, "France", "Norway"}, Case{true, "FR", "NO"}}) {
        SCOPED_TRACE(c.countryNames);
        OrderReader reader(kFullOrder, c.countryNames);
        ASSERT_TRUE(reader.Next());
        const HostBlock<NMAOrder> host = CopyOf(reader.order);
        EXPECT_EQ(host.TextAt(4651 + 359, 51), c.shippingInAddress);
        EXPECT_EQ(host.TextAt(5061 + 359, 51), c.billingInAddress);
        // Both forms of both countries, whichever the addresses hold.
        EXPECT_EQ(host.TextAt(5580, 51), "France");
        EXPECT_EQ(host.TextAt(5631, 3), "FR");
        EXPECT_EQ(host.TextAt(5634, 51), "Norway");
        EXPECT_EQ(host.TextAt(5685, 3), "NO");
    }
}

TEST(OrderRecords, TheWholeQuantityIsCutTowardZeroAndHeldToTheField) {
    struct Case {
        const char* quantity;
        int32_t whole;
        double exact;
    };
    for (const Case& c :
         {Case{"2.9", 2, 2.9}, Case{"-2.9", -2, -2.9}, Case{"-0.5", 0, -0.5}, Case{"3", 3, 3.0},
          Case{"1e12", std::numeric_limits<int32_t>::max(), 1e12},
          Case{"-1e12", std::numeric_limits<int32_t>::min(), -1e12}}) {
        SCOPED_TRACE(c.quantity);
        OrderReader reader(
            std::string("<orders version=\"1\"><order id=\"1\"><items><item><quantity>") +
                c.quantity + "</quantity></item></items></order></orders>",
            false);
        ASSERT_TRUE(reader.Next());
        const HostBlock<NMAOrderLine> line = LineOf(reader.order, 0);
        EXPECT_EQ(line.At<int32_t>(191), c.whole);
        EXPECT_EQ(line.At<double>(991), c.exact);
    }
}

TEST(OrderRecords, EveryVariableIsKeptOncePerNameInTheOrderOfTheNames) {
    OrderReader reader(R"(<orders version="1"><order id="1"><nuvvarpersos>
        <varperso name="b" value="2"/><varperso name="A" value="1"/>
        <varperso name="Colour" value="red"/><varperso name="COLOUR" value="blue"/>
      </nuvvarpersos><items>
        <item id="1"><nuvvarpersos><varperso name="z" value="26"/><varperso name="y" value="25"/>
        </nuvvarpersos></item>
        <item id="2"><nuvvarpersos><varperso name="x" value="24"/></nuvvarpersos></item>
      </items></order></orders>)",
                       false);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(VariablesOf(reader.order.GetVarPersos()),
              (Variables{{"A", "1"}, {"b", "2"}, {"Colour", "blue"}}));
    ASSERT_EQ(reader.order.GetLines().Count(), 2U);
    EXPECT_EQ(VariablesOf(reader.order.GetLines()[0].GetVarPersos()),
              (Variables{{"y", "25"}, {"z", "26"}}));
    EXPECT_EQ(VariablesOf(reader.order.GetLines()[1].GetVarPersos()), (Variables{{"x", "24"}}));
}

TEST(OrderRecords, NothingOfOneOrderShowsInTheNext) {
    const std::string second = R"(<order id="2"><items><item id="5"/></items></order>)";
    OrderReader reader(kFullOrder.substr(0, kFullOrder.rfind("</orders>")) + second + "</orders>",
                       false);
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    const HostBlock<NMAOrder> host = CopyOf(reader.order);

    // The same order read alone, by a record that never held another.
    OrderReader alone("<orders version=\"1\">" + second + "</orders>", false);
    ASSERT_TRUE(alone.Next());
    const HostBlock<NMAOrder> fresh = CopyOf(alone.order);
    EXPECT_EQ(std::memcmp(host.Bytes(), fresh.Bytes(), sizeof(NMAOrder)), 0);
    EXPECT_EQ(host.At<uint32_t>(4), 2U);
    EXPECT_EQ(host.TextAt(5525, 32), "");
    EXPECT_EQ(host.TextAt(4401 + 4, 31), "");
    EXPECT_EQ(host.TextAt(5580, 51), "");

    EXPECT_EQ(reader.order.GetVarPersos().GetCount(), 0U);
    ASSERT_EQ(reader.order.GetLines().Count(), 1U);
    const HostBlock<NMAOrderLine> line = LineOf(reader.order, 0);
    const HostBlock<NMAOrderLine> freshLine = LineOf(alone.order, 0);
    EXPECT_EQ(std::memcmp(line.Bytes(), freshLine.Bytes(), sizeof(NMAOrderLine)), 0);
    EXPECT_EQ(line.At<uint32_t>(4), 5U);
    EXPECT_FALSE(reader.Next());
}

TEST(OrderRecords, RecordsThatTakeTurnsEachKeepTheOrderReadIntoThem) {
    OrderReader reader(R"(<orders version="1">
        <order id="1"><shippingname>One</shippingname><customer><city>A</city></customer>
          <items><item sku="S1"/></items></order>
        <order id="2"><shippingname>Two</shippingname><customer><city>B</city></customer>
          <items><item sku="S2"/><item sku="S2b"/></items></order>
        <order id="3"><shippingname>Three</shippingname><customer><city>C</city></customer>
          <items><item sku="S3"/></items></order></orders>)",
                       false);
    CMibOrder other;
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.NextInto(other));
    ASSERT_TRUE(reader.Next());
    const size_t city =
        offsetof(NMAOrder, customer) + offsetof(NMACustomer, address) + offsetof(NMAAddress, city);
    const struct {
        const CMibOrder& record;
        uint32_t id;
        const char* name;
        const char* city;
        std::vector<std::string> skus;
    } cases[] = {
        {reader.order, 3, "Three", "C", {"S3"}},
        {other, 2, "Two", "B", {"S2", "S2b"}},
    };
    for (const auto& [record, id, name, cityName, skus] : cases) {
        const HostBlock<NMAOrder> host = CopyOf(record);
        EXPECT_EQ(host.At<uint32_t>(offsetof(NMAOrder, id)), id);
        EXPECT_EQ(host.TextAt(offsetof(NMAOrder, shippingName), sizeof(NMAOrder::shippingName)),
                  name);
        EXPECT_EQ(host.TextAt(city, sizeof(NMAAddress::city)), cityName);
        std::vector<std::string> read;
        for (uint32_t i = 0; i < record.GetLines().Count(); ++i) {
            read.push_back(
                LineOf(record, i).TextAt(offsetof(NMAOrderLine, sku), sizeof(NMAOrderLine::sku)));
        }
        EXPECT_EQ(read, skus) << id;
    }
}

TEST(OrderRecords, TextsAreCutToTheirFieldsAndTheIdIsReadAsANumber) {
    const std::string instructions(5000, 'x');
    OrderReader reader(R"(<orders version="1"><order id=" 42 "><specialinstructions>)" +
                           instructions + "</specialinstructions></order></orders>",
                       false);
    ASSERT_TRUE(reader.Next());
    const HostBlock<NMAOrder> host = CopyOf(reader.order);
    EXPECT_EQ(host.TextAt(356, 4001), instructions.substr(0, 4000));
    EXPECT_EQ(host.At<uint32_t>(4), 42U);
    EXPECT_EQ(host.TextAt(7767, 31), " 42 ");
    // No customer: its block is all zeros.
    const std::vector<char> zeros(sizeof(NMACustomer), 0);
    EXPECT_EQ(std::memcmp(host.Bytes() + 4401, zeros.data(), zeros.size()), 0);
}

}  // namespace
