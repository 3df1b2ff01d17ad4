// The one family of objects that the Internet library, the XML library and the site connector
// throw. Every catch clause names the base class; the derived ones only tell which layer failed.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "messages/Message.h"
#include "platform/Error.h"
#include "platform/Module.h"

// A failure: a message id with its text in the user's language, or a text of its own with the
// code kNoMessage. Throw by value, catch by reference. Copies share the text.
class EInetException {
public:
    // The code of a message that does not come from the string tables. Code 0 means the same.
    static constexpr int32_t kNoMessage = -1;

    // The text of `id` from `module`; an id without a text leaves the message empty, and the ids
    // 0 and kNoMessage load nothing.
    EInetException(Message id, platform::Module module);
    // The same from the library's resource module.
    explicit EInetException(Message id) : EInetException(id, GetResourceModule()) {}
    // With the code kNoMessage.
    explicit EInetException(const Chaine& text) : message_(text) {}

    EInetException(const EInetException&) = default;
    EInetException& operator=(const EInetException&) = default;
    virtual ~EInetException() = default;

    int32_t GetCode() const { return code_; }
    // Empty only when the code is 0 or kNoMessage and no text was given, or the id has no text.
    const Chaine& GetMessage() const { return message_; }

    // Shows the message in an error box whose help context is the code (kNoMessage for 0). An
    // empty message shows the text of the code instead, and stays empty. The argument is unused.
    virtual void ReportError(uint32_t unused) const;

protected:
    // For the members whose code and text are worked out by their own constructor.
    EInetException() = default;

    void SetCode(int32_t code) { code_ = code; }
    void SetMessage(const Chaine& text) { message_ = text; }

private:
    int32_t code_ = kNoMessage;
    Chaine message_;
};

// The user answered the progress report with a stop. Code InetCancelled.
class EInetCancelException : public EInetException {
public:
    EInetCancelException();
};

// A call of the system failed: the system's text for its error code, with the code kNoMessage.
class EInetWinErrException : public EInetException {
public:
    explicit EInetWinErrException(uint32_t systemError);
    explicit EInetWinErrException(platform::Error error) : EInetWinErrException(error.code) {}
};

// Reading or writing a stream failed.
class EInetStreamException : public EInetException {
public:
    using EInetException::EInetException;
};

// A system call of a stream failed (a socket wait, read or write): as EInetWinErrException.
class EInetWinErrStreamException : public EInetStreamException {
public:
    explicit EInetWinErrStreamException(uint32_t systemError);
    explicit EInetWinErrStreamException(platform::Error error)
        : EInetWinErrStreamException(error.code) {}
};

// What went wrong with a file, as a file stream reports it.
struct EInetFileError {
    enum class Cause : uint8_t {
        Generic,
        FileNotFound,
        SharingViolation,
        // The file ended before the bytes that were asked for.
        EndOfFile,
    };

    // The cause that the system's error code tells, Generic when it tells none.
    static EInetFileError FromSystem(platform::Error error, const Chaine& fileName);

    Cause cause = Cause::Generic;
    platform::Error system;
    // Empty when the file has no name.
    Chaine fileName;
};

// Opening, reading, writing or closing a file stream failed. With a text from the system, the
// message is InetFileAccessFailedWith of that text and the code InetFileAccessFailedWith;
// without one, the message is InetFileAccessFailed and the code kNoMessage.
class EInetFileStreamException : public EInetStreamException {
public:
    explicit EInetFileStreamException(const EInetFileError& error);

    EInetFileStreamException(const EInetFileStreamException& other);
    EInetFileStreamException& operator=(const EInetFileStreamException& other);
    ~EInetFileStreamException() override = default;

    // Each copy holds its own details.
    const EInetFileError& GetFileError() const { return *error_; }

private:
    std::unique_ptr<EInetFileError> error_;
};

// The HTTP exchange failed.
class EInetHTTPException : public EInetException {
public:
    EInetHTTPException(Message id, platform::Module module) : EInetException(id, module) {}
    explicit EInetHTTPException(Message id) : EInetException(id) {}

protected:
    EInetHTTPException() = default;
};

// The server answered with a status other than 2xx. Code InetHttpStatusError, whose text gives
// the status.
class EInetHTTPStatusException : public EInetHTTPException {
public:
    explicit EInetHTTPStatusException(int32_t status);
};
