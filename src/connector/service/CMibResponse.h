// The answer that ends every exchange with the shop's service.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "connector/service/CMibSiteItems.h"
#include "xml/EXMLElement.h"
#include "xml/EXMLMapElement.h"

class EInetIStream;
class EXMLParser;
class EXMLParserFilter;

// What every answer's "response" envelope holds: the task's identity and status, the error list,
// the upload hosts, a file, the site's progress, the server's text and the most users allowed.
// The fields are bound in place while a parser reads the answer, so a response neither copies
// nor moves.
//
// Either ReadAll reads a whole answer, or a reader that cuts more out of the same document drives
// the steps itself: BindHeader before the first filter fires, OnFilter for each fired filter,
// Finish once after the last.
class CMibResponse {
public:
    // The status of a task that succeeded.
    static constexpr uint32_t kStatusOk = 1;
    // The answer is of a version that this library cannot read.
    static constexpr uint32_t kStatusBadVersion = 254;
    // No answer has given a status yet.
    static constexpr uint32_t kStatusNone = 255;
    // The only version of the answers.
    static constexpr uint32_t kVersion = 1;
    // The limit of the server's text, terminator included.
    static constexpr uint16_t kServerTextLimit = 2049;

    CMibResponse();
    CMibResponse(const CMibResponse&) = delete;
    CMibResponse& operator=(const CMibResponse&) = delete;
    virtual ~CMibResponse();

    // Resets the task id, cargo, version, status (kStatusNone) and server text, binds the fields
    // to the answer's elements and registers the response's three filters with `parser`.
    void BindHeader(EXMLParser& parser);
    // Takes what `fired` completed, and the task's status once it has been read: true when
    // `fired` is one of the response's filters. Throws EInetException SiteBadVersion, the status
    // then kStatusBadVersion, when the answer's version is not kVersion. An answer whose task
    // gives no status, or that has no task, leaves the status at kStatusNone.
    bool OnFilter(EXMLParserFilter* fired);
    // Shrinks the texts after the parse; a status read from an answer of another version becomes
    // kStatusBadVersion. The parser is not used.
    void Finish(EXMLParser& parser);
    // Parses the whole answer from `in` (charset 0: told by the document) and returns `in`. A
    // failure of the parse passes on, after Finish.
    EInetIStream* ReadAll(EInetIStream* in, uint32_t charset);
    // Throws the CMibSiteErrorsException that the status and the errors call for.
    [[noreturn]] void ThrowSiteErrors() const;

    uint32_t GetTaskId() const { return taskId_; }
    int32_t GetCargo() const { return cargo_; }
    uint32_t GetStatus() const { return status_; }
    uint32_t GetVersion() const { return version_; }
    const PTableau<CMibHost>& GetHosts() const { return hosts_; }
    const CMibRecvRespFile& GetFile() const { return file_; }
    const CMibProgress& GetProgress() const { return progress_; }
    const PTableau<CMibError>& GetErrors() const { return errors_; }
    uint32_t GetMaxUserCount() const { return maxUserCount_; }
    const Chaine& GetServerText() const { return serverText_; }

private:
    // The status of the answer's task, when it has one.
    void TakeStatus();

    uint32_t taskId_ = 0;
    int32_t cargo_ = 0;
    uint32_t status_ = kStatusNone;
    PTableau<CMibHost> hosts_;
    CMibRecvRespFile file_;
    CMibProgress progress_;
    PTableau<CMibError> errors_;
    uint32_t maxUserCount_ = 0;
    Chaine serverText_;
    EXMLElement responseTarget_;
    EXMLElement errorTarget_;
    EXMLElement hostTarget_;
    EXMLMapElement responseFilter_;
    EXMLMapElement errorFilter_;
    EXMLMapElement hostFilter_;
    uint32_t version_ = 0;
    // Filled by each host of the answer, and copied into hosts_.
    CMibHost templateHost_;
};
