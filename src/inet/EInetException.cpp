/*
 * Works out the code and text of each exception in its constructor, so that a handler finds the
 * message ready, and shows it in an error box on request. Message ids bring their text from a
 * module's string tables, while system errors bring the system's own words and no code. File
 * errors wrap those words in a message of the library, or fall back to a general one when there
 * are none.
 */
#include "inet/EInetException.h"

#include <algorithm>
#include <string_view>

#include "platform/User.h"

namespace {

bool HasNoMessage(int32_t code) {
    return code == 0 || code == EInetException::kNoMessage;
}

Chaine SystemErrorText(uint32_t systemError) {
    return Chaine().FormatSystemError(systemError);
}

// The system's words for a file error and the file's name: what stands in for a framework's
// description of the failure. Empty when the system has no words for it.
Chaine DescribeFileError(const EInetFileError& error) {
    // The longest description, as the message's one argument, that a file failure may carry.
    constexpr size_t kMaxDescription = 771;

    if (!error.system) return {};
    std::string text = error.system.Text();
    // The system's text may end in a full stop and a line break, which would land in the middle of
    // the message: "Access is denied.\r\n" becomes "Access is denied (a.txt)".
    while (!text.empty() &&
           std::string_view(" \t\r\n.").find(text.back()) != std::string_view::npos) {
        text.pop_back();
    }
    if (text.empty()) return {};
    if (!error.fileName.IsEmpty()) text.append(" (").append(error.fileName.View()).append(")");
    text.resize(std::min(text.size(), kMaxDescription));
    return Chaine(std::string_view(text));
}

}  // namespace

EInetException::EInetException(Message id, platform::Module module)
    : code_(static_cast<int32_t>(id)) {
    if (!HasNoMessage(code_)) message_.LoadString(id, module);
}

void EInetException::ReportError(uint32_t /*unused*/) const {
    Chaine text = message_;
    if (text.IsEmpty() && !HasNoMessage(code_)) {
        // Looks in the library's resource module, even if the constructor was given another one.
        text.LoadString(static_cast<Message>(code_), GetResourceModule());
    }
    platform::ShowError(text.c_str(), code_ == 0 ? kNoMessage : code_);
}

EInetCancelException::EInetCancelException() : EInetException(Message::InetCancelled) {}

EInetWinErrException::EInetWinErrException(uint32_t systemError)
    : EInetException(SystemErrorText(systemError)) {}

EInetWinErrStreamException::EInetWinErrStreamException(uint32_t systemError)
    : EInetStreamException(SystemErrorText(systemError)) {}

// Gives Generic for all but the two errors tested, and never EndOfFile: a caller that means that
// cause must set it.
EInetFileError EInetFileError::FromSystem(platform::Error error, const Chaine& fileName) {
    Cause cause = Cause::Generic;
    if (error.IsFileNotFound()) {
        cause = Cause::FileNotFound;
    } else if (error.IsSharingViolation()) {
        cause = Cause::SharingViolation;
    }
    return {cause, error, fileName};
}

EInetFileStreamException::EInetFileStreamException(const EInetFileError& error)
    : EInetStreamException(Chaine()), error_(std::make_unique<EInetFileError>(error)) {
    const Chaine description = DescribeFileError(error);
    if (description.IsEmpty()) {
        SetMessage(Chaine(Message::InetFileAccessFailed, GetResourceModule()));
        SetCode(kNoMessage);
    } else {
        Chaine text;
        SetMessage(
            text.Format(GetResourceModule(), Message::InetFileAccessFailedWith, description));
        SetCode(static_cast<int32_t>(Message::InetFileAccessFailedWith));
    }
}

EInetFileStreamException::EInetFileStreamException(const EInetFileStreamException& other)
    : EInetStreamException(other), error_(std::make_unique<EInetFileError>(*other.error_)) {}

EInetFileStreamException& EInetFileStreamException::operator=(
    const EInetFileStreamException& other) {
    if (this != &other) {
        // Copied before anything changes, so that a failed allocation leaves the message and the
        // details as they were. The class has no move operations, so other.error_ is never null.
        auto details = std::make_unique<EInetFileError>(*other.error_);
        EInetStreamException::operator=(other);
        error_ = std::move(details);
    }
    return *this;
}

EInetHTTPStatusException::EInetHTTPStatusException(int32_t status) {
    Chaine text;
    // The status is kept only in the text: for 404, GetCode gives InetHttpStatusError.
    SetMessage(text.Format(GetResourceModule(), Message::InetHttpStatusError, status));
    SetCode(static_cast<int32_t>(Message::InetHttpStatusError));
}
