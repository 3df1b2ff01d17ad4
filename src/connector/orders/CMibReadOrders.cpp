/*
 * Cuts an orders document into records by letting filters on element paths stop the parser:
 * ParseNext runs until one fires, and the caller acts on which one it was. The filters for orders,
 * items and variables stay registered once the constructor has run, and the records' fields are
 * bound to the target elements that these filters fill. ReadHeader adds two filters of its own for
 * one pass, because it has to stop before the first order is consumed. ReadOrder goes through
 * ReadHeader first, then collects lines and variables until the order filter fires or the document
 * ends.
 */
#include "connector/orders/CMibReadOrders.h"

#include "NUVMbAPI.h"
#include "connector/orders/CMibOrder.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "xml/EXMLParserFilter.h"

namespace {

constexpr const char* kOrders = "<orders>";
constexpr const char* kOrder = "<orders><order>";
constexpr const char* kItem = "<orders><order><items><item>";
constexpr const char* kOrderVariable = "<orders><order><nuvvarpersos><varperso>";
// Both variable paths end in the same element name, so only the full path tells an order's
// variable from a line's; each has its own filter and target.
constexpr const char* kLineVariable = "<orders><order><items><item><nuvvarpersos><varperso>";

// The map filters fill only what the records bound.
constexpr uint32_t kMapFlags = 0;
// The only version of the orders document.
constexpr uint32_t kOrdersVersion = 1;
// The server text keeps the last byte of its field for the terminator.
constexpr uint32_t kServerTextSize = sizeof(NMASiteInfos::serverText) - 1;

// Fires at the start of the elements on its path, and nowhere else.
class StartFilter : public EXMLParserFilter {
public:
    explicit StartFilter(const Chaine& path) {
        SetDefaultMask(kAllEvents);
        SetEvents(path, EventBit(EXMLParser::kStartOfElement));
    }
};

// Registers a filter for the lifetime of the object.
class Registration {
public:
    // The parser is given the filter's address, so the destructor must take it back before the
    // filter dies, also when ParseNext throws. A copy would remove the same filter twice, hence no
    // copying.
    Registration(EXMLParser& parser, EXMLParserFilter& filter) : parser_(parser), filter_(filter) {
        parser_.AddFilter(&filter_);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { parser_.RemoveFilter(&filter_); }

private:
    EXMLParser& parser_;
    EXMLParserFilter& filter_;
};

}  // namespace

CMibReadOrders::CMibReadOrders(EInetIStream* in, const Chaine& prefix, uint32_t countryNames,
                               uint32_t charset)
    : prefix_(prefix),
      countryNames_(countryNames),
      parser_(in, charset),
      orderTarget_("order"),
      itemTarget_("item"),
      orderVarTarget_("varperso"),
      lineVarTarget_("varperso"),
      orderFilter_(prefix + kOrder, &orderTarget_, kMapFlags),
      itemFilter_(prefix + kItem, &itemTarget_, kMapFlags),
      orderVarFilter_(prefix + kOrderVariable, &orderVarTarget_, kMapFlags),
      lineVarFilter_(prefix + kLineVariable, &lineVarTarget_, kMapFlags),
      envelopeExpected_(prefix == kEnvelopePrefix) {
    BindResponse();
    line_.Bind(itemTarget_);
    line_.GetVarPersos().BindVariable(lineVarTarget_);
    for (EXMLMapElement* filter :
         {&orderFilter_, &itemFilter_, &orderVarFilter_, &lineVarFilter_}) {
        parser_.AddFilter(filter);
    }
}

CMibReadOrders::~CMibReadOrders() = default;

void CMibReadOrders::BindResponse() {
    if (!envelopeExpected_ || envelopeBound_) return;
    envelopeBound_ = true;
    response_.BindHeader(parser_);
}

void CMibReadOrders::FinishResponse() {
    if (!envelopeExpected_ || !envelopeBound_) return;
    // Cleared before Finish runs, so that a Finish that throws is not called a second time.
    envelopeBound_ = false;
    response_.Finish(parser_);
}

CMibOrders& CMibReadOrders::ReadHeader() {
    if (headerRead_) return header_;

    const Chaine path = prefix_ + kOrders;
    StartFilter start(path);
    EXMLElement headerTarget("orders");
    EXMLMapElement headerFilter(path, &headerTarget, kMapFlags);
    header_.Bind(headerTarget);
    EXMLParserFilter* fired = nullptr;
    {
        const Registration startRegistration(parser_, start);
        const Registration headerRegistration(parser_, headerFilter);
        // Records of the envelope may come before the orders: OnFilter takes them and the parse
        // goes on. The loop ends at the first filter it does not take, or with null at the end of
        // the document, which is an empty answer and not an error.
        do {
            fired = parser_.ParseNext();
        } while (fired != nullptr && envelopeBound_ && response_.OnFilter(fired));
    }

    headerRead_ = fired == &start || fired == &headerFilter;
    if (!headerRead_) {
        FinishResponse();
        answerFinished_ = true;
        if (fired != nullptr) throw EInetException(Message::SiteInternalError);
    } else if (header_.GetVersion() != kOrdersVersion) {
        FinishResponse();
        answerFinished_ = true;
        throw EInetException(Message::SiteBadVersion);
    }
    return header_;
}

bool CMibReadOrders::ReadOrder(CMibOrder& order) {
    order.Clear();
    ReadHeader();
    if (answerFinished_) return false;

    BindOrder(order);
    line_.Clear();
    EXMLParserFilter* fired = nullptr;
    try {
        fired = ParseOrder(order);
    } catch (...) {
        order.FixUp();
        throw;
    }
    order.FixUp();

    if (fired == &orderFilter_) return true;
    // The envelope is read to the end of the document, so that what the shop says after its
    // orders is heard too.
    answerFinished_ = true;
    FinishResponse();
    return false;
}

void CMibReadOrders::BindOrder(CMibOrder& order) {
    // The address alone identifies the record, so another record built at the same address would
    // be taken for bound and left without a binding.
    if (&order == boundOrder_) return;
    // Forgotten first, so that a binding cut short by a refused allocation is made again whole.
    boundOrder_ = nullptr;
    order.Bind(orderTarget_, countryNames_ != 0);
    order.GetVarPersos().BindVariable(orderVarTarget_);
    boundOrder_ = &order;
}

EXMLParserFilter* CMibReadOrders::ParseOrder(CMibOrder& order) {
    // Inner elements end before the outer ones, so a line's variables are in line_ by the time its
    // item fires. An order with two items, the first with one variable, gives line variable, item,
    // item, order: two lines are added, and clearing line_ after each keeps the variable out of
    // the second.
    while (EXMLParserFilter* fired = parser_.ParseNext()) {
        if (fired == &orderFilter_) return fired;
        if (fired == &itemFilter_) {
            line_.FixUp();
            order.GetLines().Add(line_);
            line_.Clear();
        } else if (fired == &orderVarFilter_) {
            order.GetVarPersos().Add();
        } else if (fired == &lineVarFilter_) {
            line_.GetVarPersos().Add();
        } else if (envelopeBound_) {
            response_.OnFilter(fired);
        }
    }
    return nullptr;
}

void CMibReadOrders::GetSiteInfos(NMASiteInfos& infos) {
    ReadHeader();
    // Only the header is sure to have been read here, so these are the values the envelope has
    // given so far.
    infos.maxUserCount = response_.GetMaxUserCount();
    response_.GetServerText().CopyToBuffer(infos.serverText, kServerTextSize, '\0');
}

Chaine& CMibReadOrders::GetServerText(Chaine& out) const {
    out = response_.GetServerText();
    return out;
}
