// The download of the shop's orders, behind an NMADownload handle.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "NUVMbAPI.h"
#include "connector/orders/CMibOrder.h"

class CMibHTTPClient;
class CMibReadOrders;
class CMibRequest;
class CNUVMbAPIInfos;
class EInetFileIStream;
class EInetIStream;
class EInetURL;

// Reads the orders answer of the shop, or an orders document in a file, one order at a time: the
// answer stays open between the calls, and each NextOrder reads only as far as the end of the
// next order. The records are copied into the host's blocks. Failures become the context's last
// error; the engine stays usable for End whatever failed.
class CMibOrdersDownloadEngine {
public:
    // The flag of the host's download that makes the addresses carry country codes.
    static constexpr uint32_t kCountryNames = NMA_ORDERS_COUNTRY_CODES;
    // The name of the copy of the answer in the temporary folder.
    static constexpr const char* kCopyName = "miborders.xml";
    // The settings value that asks for that copy.
    static constexpr const char* kCopySetting = "DumpOrders";
    // NextOrder's results.
    static constexpr int32_t kDelivered = NMA_RECORD_DELIVERED;
    static constexpr int32_t kNoneLeft = NMA_RECORD_NONE_LEFT;
    static constexpr int32_t kFailed = NMA_RECORD_FAILED;

    // A download of the orders between the two bounds (a null one is none) from `sourceFile`;
    // an empty source means the context's interface URL (its file, for a file URL). The context
    // must outlive the engine.
    CMibOrdersDownloadEngine(CNUVMbAPIInfos& context, const Chaine& sourceFile,
                             const ETimeStamp& dateBegin, const ETimeStamp& dateEnd,
                             uint32_t flags);
    CMibOrdersDownloadEngine(const CMibOrdersDownloadEngine&) = delete;
    CMibOrdersDownloadEngine& operator=(const CMibOrdersDownloadEngine&) = delete;
    // Ends the download (End).
    virtual ~CMibOrdersDownloadEngine();

    // Sends the request (or opens the file) and reads the answer up to its orders. False, the
    // failure recorded and the end of the exchange reported, when that fails, the shop refuses,
    // or the engine was begun already.
    bool Begin();
    // The next order into `block` (kDelivered), kNoneLeft once the whole answer was read and
    // the shop reported no error, kFailed with the last error otherwise. A failure while an order
    // is read or copied is final: every later call fails with it again.
    int32_t NextOrder(NMAOrder* block);
    // The next line of the order last delivered into `block`; kNoneLeft after its last one.
    int32_t NextLine(NMAOrderLine* block);
    // The next variable of the order last delivered, while none of its lines has been given,
    // else of the line last given; kNoneLeft after the last one.
    int32_t NextVarPerso(NMAVarPerso* block);
    // Writes the answer's maximum user count and its server text, followed by a blank and the
    // HTTP server's own text, into `block`, only within its byte count. False with the last
    // error when the answer cannot be read.
    bool GetSiteInfos(NMASiteInfos* block);
    // Closes the answer and reports the end of the exchange; failures are of no use by then.
    void End() noexcept;

    CNUVMbAPIInfos& GetContext() const { return context_; }

private:
    // All ones: no order has been delivered since the last NextOrder began.
    static constexpr uint32_t kNoCursor = UINT32_MAX;

    bool IsSiteDownload() const { return sourceFile_.IsEmpty(); }
    void BeginSiteDownload();
    void BeginFileRead();
    // One try at sending the request to `url`.
    void SendRequest(CMibRequest& request, const EInetURL& url);
    // The reader over `in`, with the answer read to its orders.
    void CreateReader(EInetIStream* in);
    // Reads the next order and copies it into `block`: false at the end of the answer. Throws
    // what failed on the way, and from then on throws it again at once.
    bool ReadNextOrder(NMAOrder* block);
    // The copy of the answer that the settings ask for, over the answer stream.
    void CreateCopyStream();

    CNUVMbAPIInfos& context_;
    Chaine sourceFile_;
    ETimeStamp dateBegin_;
    ETimeStamp dateEnd_;
    uint32_t flags_;
    std::unique_ptr<CMibHTTPClient> client_;
    std::unique_ptr<CMibReadOrders> reader_;
    std::unique_ptr<EInetIStream> answer_;
    // The answer stream when it reads a file.
    EInetFileIStream* file_ = nullptr;
    std::unique_ptr<EInetIStream> copy_;
    Chaine serverText_;
    CMibOrder order_;
    // What failed while an order was read or copied; null while nothing has.
    std::exception_ptr failure_;
    uint32_t lineCursor_ = kNoCursor;
    uint32_t varCursor_ = kNoCursor;
};

// Where NMAOrderBeginDownload reads: the file of a file URL, "orders.xml" of the handheld's
// folder in handheld mode, else the site (an empty text). False, with the last error, in handheld
// mode without a device.
bool ChooseOrdersSource(CNUVMbAPIInfos& context, Chaine& source);

// A begun download of the orders between the two dates (null or empty: no bound; a text that
// cannot be read is no bound either), or null with the last error.
std::unique_ptr<CMibOrdersDownloadEngine> BeginOrdersDownload(CNUVMbAPIInfos& context,
                                                              const Chaine& sourceFile,
                                                              const char* dateFrom,
                                                              const char* dateTo, uint32_t flags);

// The objects behind the NMADownload handles.
inline CMibOrdersDownloadEngine* FromHandle(NMADownload* handle) {
    return reinterpret_cast<CMibOrdersDownloadEngine*>(handle);
}
inline NMADownload* ToHandle(CMibOrdersDownloadEngine* engine) {
    return reinterpret_cast<NMADownload*>(engine);
}
inline CNUVMbAPIInfos& ContextOf(CMibOrdersDownloadEngine& engine) {
    return engine.GetContext();
}
