// The pull reader that cuts an orders answer into orders, one order per call.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "connector/orders/CMibItem.h"
#include "connector/orders/CMibOrders.h"
#include "connector/service/CMibResponse.h"
#include "xml/EXMLElement.h"
#include "xml/EXMLMapElement.h"
#include "xml/EXMLParser.h"

class CMibOrder;
class EInetIStream;
struct NMASiteInfos;

// Reads an orders document from a stream that it does not own: the `orders` header first, then
// each `order` with its customer, its `item` lines and the personalised variables of the order
// and of each line. Only as much of the stream is read as the next order needs.
//
// When the paths begin with the service's envelope (kEnvelopePrefix), the answer's `response`
// and `task` are read alongside, from the first byte to the last: errors that the shop sends after
// the orders count as much as those sent before. Failures of the parse and of the stream pass as
// they are, and the parser raises the same failure at every later call. A failure of the reader's
// own, between two calls of the parser, leaves it inside an order, where it cannot go on: after
// any failure of ReadOrder, read no more.
class CMibReadOrders {
public:
    // The paths of a service answer.
    static constexpr const char* kEnvelopePrefix = "<response><task>";

    // A reader of `in` whose paths begin with `prefix`, in character set `charset` (0: told by
    // the document). With `countryNames` the addresses read the countries' codes.
    CMibReadOrders(EInetIStream* in, const Chaine& prefix, uint32_t countryNames, uint32_t charset);
    CMibReadOrders(const CMibReadOrders&) = delete;
    CMibReadOrders& operator=(const CMibReadOrders&) = delete;
    virtual ~CMibReadOrders();

    // Reads up to the start of the `orders` element, once. An answer without one is finished;
    // when some other record came first, EInetException SiteInternalError is thrown, and an
    // `orders` of a version other than 1 throws SiteBadVersion.
    CMibOrders& ReadHeader();
    // Reads the next order into `order`, which is cleared first and keeps nothing of the one
    // before: false once the document has ended. The record is bound at its first order and
    // stays bound: it must stay in place, and alive, for as long as the reader reads.
    bool ReadOrder(CMibOrder& order);
    // Reads the header when needed, then writes the envelope's maximum user count and server
    // text into `infos`, a whole block whose other fields it leaves alone.
    void GetSiteInfos(NMASiteInfos& infos);

    // Binds the envelope to the parser, when it is expected and not bound yet.
    void BindResponse();
    // Ends the envelope's reading, when it is bound.
    void FinishResponse();

    Chaine& GetServerText(Chaine& out) const;
    // The document has ended, or the header was missing or wrong.
    bool IsFinished() const { return answerFinished_; }
    const CMibResponse& GetResponse() const { return response_; }

private:
    // Binds the record to the targets, unless it is the record bound last.
    void BindOrder(CMibOrder& order);
    // Parses up to the end of the order, or of the document: the filter that stopped it. Each
    // `item` read is appended to the order's lines.
    EXMLParserFilter* ParseOrder(CMibOrder& order);

    Chaine prefix_;
    uint32_t countryNames_;
    EXMLParser parser_;
    EXMLElement orderTarget_;
    EXMLElement itemTarget_;
    EXMLElement orderVarTarget_;
    EXMLElement lineVarTarget_;
    EXMLMapElement orderFilter_;
    EXMLMapElement itemFilter_;
    EXMLMapElement orderVarFilter_;
    EXMLMapElement lineVarFilter_;
    bool headerRead_ = false;
    bool answerFinished_ = false;
    CMibOrders header_;
    bool envelopeExpected_;
    bool envelopeBound_ = false;
    CMibResponse response_;
    // The line being read, bound to the item target for the whole download.
    CMibItem line_;
    // The order record bound to the targets; null before the first order.
    const CMibOrder* boundOrder_ = nullptr;
};
