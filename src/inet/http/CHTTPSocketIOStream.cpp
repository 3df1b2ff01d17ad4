#include "inet/http/CHTTPSocketIOStream.h"

#include <algorithm>
#include <span>

#include "inet/http/EHTTPClient.h"
#include "inet/mime/EMimeHeaderLine.h"
#include "platform/File.h"

// A file that receives a copy of the traffic. Its failures are ignored: a copy is only an aid.
class CHTTPSocketIOStream::CopyFile {
public:
    // False when the file cannot be created.
    bool Open(const Chaine& path) {
        return !file_.Open(path.c_str(), platform::File::Access::Write, platform::File::Share::Read,
                           platform::File::Creation::CreateOrTruncate);
    }

    void Write(std::string_view bytes) noexcept {
        if (file_.WriteAt(position_, {bytes.data(), bytes.size()})) return;
        position_ += bytes.size();
    }

private:
    platform::File file_;
    uint64_t position_ = 0;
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

    const auto open = [](const Chaine& path) {
        auto copy = std::make_unique<CopyFile>();
        if (path.IsEmpty() || !copy->Open(path)) copy.reset();
        return copy;
    };
    receivedCopy_ = open(receivedCopyFile);
    sentCopy_ = open(sentCopyFile);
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
