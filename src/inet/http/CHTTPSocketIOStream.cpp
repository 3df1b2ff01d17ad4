#include "inet/http/CHTTPSocketIOStream.h"

#include <algorithm>
#include <span>

#include "inet/http/EHTTPClient.h"
#include "inet/mime/EMimeHeaderLine.h"
#include "platform/File.h"

// A file that receives a copy of the traffic, through the client's copy filter when it has one.
// Its failures are ignored: a copy is only an aid.
class CHTTPSocketIOStream::CopyFile : public EInetOStream {
public:
    CopyFile() : EInetOStream(CodeOf(Charset::Windows1252)) {}
    CopyFile(const CopyFile&) = delete;
    CopyFile& operator=(const CopyFile&) = delete;
    // Closes the filter, which may write what it held back.
    ~CopyFile() override {
        if (!filter_) return;
        try {
            filter_->Finish();
        } catch (...) {  // NOLINT(bugprone-empty-catch): only the copy's end is lost
        }
    }

    // False when the file cannot be created.
    bool Open(const Chaine& path, const EHTTPClient::CopyFilterFactory& makeFilter,
              EHTTPClient::CopyDirection direction) {
        if (file_.Open(path.c_str(), platform::File::Access::Write, platform::File::Share::Read,
                       platform::File::Creation::CreateOrTruncate)) {
            return false;
        }
        if (makeFilter) filter_ = makeFilter(this, direction);
        return true;
    }

    void Write(std::string_view bytes) noexcept {
        try {
            EInetOStream& out = filter_ ? *filter_ : *this;
            out.WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
        } catch (...) {  // NOLINT(bugprone-empty-catch): a filter's failure costs only the copy
        }
    }

    bool WriteRaw(const void* data, uint32_t size) override {
        if (file_.WriteAt(position_, {static_cast<const char*>(data), size})) return false;
        position_ += size;
        return true;
    }

private:
    platform::File file_;
    uint64_t position_ = 0;
    std::unique_ptr<EInetOStream> filter_;
};

namespace {

// What the copy of a head line shows: the line itself, or for credentials the name and the
// scheme followed by "***".
Chaine MaskCredentials(const Chaine& line) {
    const int colon = line.Find(':');
    if (colon == kNotFound) return line;
    const Chaine name = EMimeHeaderLine::Normalize(line.Left(colon));
    if (!name.EqualsNoCase(MimeField::kAuthorization) &&
        !name.EqualsNoCase(MimeField::kProxyAuthorization)) {
        return line;
    }
    const std::string_view text = line.View();
    const size_t end = text.find_last_not_of("\r\n") + 1;
    const size_t scheme = text.find_first_not_of(" \t", colon + 1);
    if (scheme >= end) return line;
    const size_t afterScheme = std::min(text.find_first_of(" \t", scheme), end);
    if (afterScheme == end) return line;
    Chaine masked(text.substr(0, afterScheme));
    masked.Append(" ***");
    masked.Append(text.substr(end));
    return masked;
}

}  // namespace

CHTTPSocketIOStream::CHTTPSocketIOStream(EHTTPClient& client, const Chaine& host, uint16_t port,
                                         uint32_t timeoutSeconds, const Chaine& receivedCopyFile,
                                         const Chaine& sentCopyFile, Charset charset)
    : EInetSocketIOStream(platform::kNoSocket, timeoutSeconds, 0, static_cast<uint32_t>(charset)),
      client_(client) {
    client_.NotifyProgress(HTTPPhase::Resolving, 0, 0);
    platform::SocketAddress address;
    ResolveAddress(address, host, port);
    client_.NotifyProgress(HTTPPhase::Connecting, 0, 0);
    Connect(address);

    const auto open = [this](const Chaine& path, EHTTPClient::CopyDirection direction) {
        auto copy = std::make_unique<CopyFile>();
        if (path.IsEmpty() || !copy->Open(path, client_.GetCopyFilter(), direction)) copy.reset();
        return copy;
    };
    receivedCopy_ = open(receivedCopyFile, EHTTPClient::CopyDirection::Received);
    sentCopy_ = open(sentCopyFile, EHTTPClient::CopyDirection::Sent);
}

CHTTPSocketIOStream::~CHTTPSocketIOStream() {
    try {
        if (sentCopy_ && !pendingHeadLine_.IsEmpty()) CopyHeadLine(pendingHeadLine_);
    } catch (...) {  // NOLINT(bugprone-empty-catch): only the copy's end is lost
    }
}

uint32_t CHTTPSocketIOStream::ReadRaw(void* buffer, uint32_t size) {
    const bool counting = receiveTotal_ != kNoTotal;
    if (counting) {
        client_.NotifyProgress(HTTPPhase::ReadingBody, std::min(received_, receiveTotal_),
                               receiveTotal_);
    }
    const uint32_t count = EInetSocketIStream::ReadRaw(buffer, size);
    if (count != 0 && receivedCopy_) {
        receivedCopy_->Write({static_cast<const char*>(buffer), count});
    }
    if (count != 0 && counting) {
        received_ += count;
        client_.NotifyProgress(HTTPPhase::ReadingBody, std::min(received_, receiveTotal_),
                               receiveTotal_);
    }
    return count;
}

bool CHTTPSocketIOStream::WriteRaw(const void* data, uint32_t size) {
    const bool counting = sendTotal_ != kNoTotal;
    if (counting) {
        client_.NotifyProgress(HTTPPhase::SendingBody, std::min(sent_, sendTotal_), sendTotal_);
    }
    if (sentCopy_) CopySent({static_cast<const char*>(data), size});
    const bool written = EInetSocketOStream::WriteRaw(data, size);
    if (written && counting) {
        sent_ += size;
        client_.NotifyProgress(HTTPPhase::SendingBody, std::min(sent_, sendTotal_), sendTotal_);
    }
    return written;
}

void CHTTPSocketIOStream::ForgetSendTotal() {
    if (sendTotal_ == kNoTotal) return;
    sendTotal_ = kNoTotal;
    sent_ = 0;
}

void CHTTPSocketIOStream::SetSendTotal(uint64_t total) {
    if (sendTotal_ == total) return;
    sendTotal_ = total;
    sent_ = 0;
}

void CHTTPSocketIOStream::SetReceiveTotal(uint64_t total) {
    if (receiveTotal_ == total) return;
    receiveTotal_ = total;
    received_ = 0;
}

void CHTTPSocketIOStream::CopySent(std::string_view bytes) {
    if (sendTotal_ != kNoTotal) {
        // A body: the head before it has ended with its empty line.
        if (!pendingHeadLine_.IsEmpty()) CopyHeadLine(std::exchange(pendingHeadLine_, {}));
        sentCopy_->Write(bytes);
        return;
    }
    for (size_t lineEnd = bytes.find('\n'); lineEnd != std::string_view::npos;
         lineEnd = bytes.find('\n')) {
        pendingHeadLine_.Append(bytes.substr(0, lineEnd + 1));
        CopyHeadLine(std::exchange(pendingHeadLine_, {}));
        bytes.remove_prefix(lineEnd + 1);
    }
    pendingHeadLine_.Append(bytes);
}

void CHTTPSocketIOStream::CopyHeadLine(const Chaine& line) {
    sentCopy_->Write(MaskCredentials(line).View());
}
