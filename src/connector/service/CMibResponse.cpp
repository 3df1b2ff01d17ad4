#include "connector/service/CMibResponse.h"

#include "Corvane/values/EVariant.h"
#include "connector/service/CMibSiteErrorsException.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "xml/EXMLParser.h"

namespace {

constexpr const char* kResponse = "response";
constexpr const char* kError = "error";
constexpr const char* kHost = "host";
constexpr const char* kTask = "task";
constexpr const char* kFile = "file";
constexpr const char* kProcess = "process";
constexpr const char* kServerText = "nuvserver";
constexpr const char* kVersionAttribute = "version";
constexpr const char* kTaskId = "id";
constexpr const char* kCargo = "cargo";
constexpr const char* kStatus = "status";
constexpr const char* kMaxUserCount = "nuvmaxusercount";
constexpr const char* kCode = "code";
constexpr const char* kMessage = "msg";

// The map filters copy into a target only what it already holds.
constexpr uint32_t kFilterFlags = 0;

// `head`, then a line for each error's message.
Chaine ListErrors(Message head, const PTableau<CMibError>& errors) {
    Chaine text(head);
    for (uint32_t i = 0; i < errors.Count(); ++i) {
        text.Append("\r\n ").Append(errors[i].GetMessage().View());
    }
    return text;
}

}  // namespace

CMibResponse::CMibResponse()
    : responseTarget_(kResponse),
      errorTarget_(kError),
      hostTarget_(kHost),
      responseFilter_("<response>", &responseTarget_, kFilterFlags),
      errorFilter_("<response><task><errors><error>", &errorTarget_, kFilterFlags),
      hostFilter_("<response><task><hosts><host>", &hostTarget_, kFilterFlags) {}

CMibResponse::~CMibResponse() = default;

void CMibResponse::BindHeader(EXMLParser& parser) {
    taskId_ = 0;
    cargo_ = 0;
    version_ = 0;
    status_ = kStatusNone;
    serverText_ = Chaine();

    BindSiteText(responseTarget_, kServerText, serverText_, kServerTextLimit);
    responseTarget_.SetAttribute(kVersionAttribute, sFieldDesc().SetULong(version_));
    EXMLElement& task = responseTarget_.GetOrAddChild(kTask);
    task.SetAttribute(kTaskId, sFieldDesc().SetULong(taskId_));
    task.SetAttribute(kCargo, {&cargo_, TypeCode::Int, sizeof cargo_});
    // Read as a text, which tells an answer without status from one with status 0: the filter
    // clears what it fills before the answer's values come.
    task.GetAttribute(kStatus) = EVariant(Chaine());
    task.SetAttribute(kMaxUserCount, sFieldDesc().SetULong(maxUserCount_));

    templateHost_.Bind(hostTarget_);
    file_.Bind(task.GetOrAddChild(kFile));
    progress_.Bind(task.GetOrAddChild(kProcess));

    errorTarget_.GetAttribute(kCode);
    errorTarget_.GetAttribute(kMessage);

    parser.AddFilter(&responseFilter_);
    parser.AddFilter(&errorFilter_);
    parser.AddFilter(&hostFilter_);
}

void CMibResponse::TakeStatus() {
    const EVariant& status = responseTarget_.GetOrAddChild(kTask).GetAttribute(kStatus);
    if (!status.ToChaine().IsEmpty()) status_ = static_cast<uint32_t>(status.ToInt64());
}

bool CMibResponse::OnFilter(EXMLParserFilter* fired) {
    TakeStatus();
    if (version_ != kVersion) {
        status_ = kStatusBadVersion;
        throw EInetException(Message::SiteBadVersion);
    }
    if (fired == &responseFilter_) return true;
    if (fired == &errorFilter_) {
        // The filter has cleared what the element lacks to an empty text.
        const Chaine message = errorTarget_.GetAttribute(kMessage).ToChaine();
        const int64_t code = errorTarget_.GetAttribute(kCode).ToInt64();
        errors_.Add(CMibError(static_cast<uint32_t>(code), message));
        return true;
    }
    if (fired == &hostFilter_) {
        templateHost_.FixUp(hostTarget_);
        hosts_.Add(templateHost_);
        templateHost_.Bind(hostTarget_);
        return true;
    }
    return false;
}

void CMibResponse::Finish(EXMLParser& /*parser*/) {
    TakeStatus();
    FixUpSiteText(serverText_);
    templateHost_.FixUp(hostTarget_);
    EXMLElement& task = responseTarget_.GetOrAddChild(kTask);
    file_.FixUp(task.GetOrAddChild(kFile));
    if (version_ != kVersion && status_ != kStatusNone) status_ = kStatusBadVersion;
}

EInetIStream* CMibResponse::ReadAll(EInetIStream* in, uint32_t charset) {
    EXMLParser parser(in, charset);
    BindHeader(parser);
    try {
        while (EXMLParserFilter* fired = parser.ParseNext()) OnFilter(fired);
    } catch (const EInetException&) {
        Finish(parser);
        throw;
    }
    Finish(parser);
    return in;
}

void CMibResponse::ThrowSiteErrors() const {
    switch (status_) {
        case kStatusOk:
            // The task succeeded, yet the site reports errors.
            if (errors_.IsEmpty()) {
                throw CMibSiteErrorsException(Message::SiteInternalError,
                                              Chaine(Message::SiteInternalError), maxUserCount_);
            }
            throw CMibSiteErrorsException(Message::SiteInternalError,
                                          ListErrors(Message::SiteError, errors_), maxUserCount_);
        case kStatusBadVersion:
            throw CMibSiteErrorsException(Message::SiteBadVersion, Chaine(Message::SiteBadVersion),
                                          maxUserCount_);
        case kStatusNone:
            throw CMibSiteErrorsException(Message::SiteInternalError,
                                          Chaine(Message::SiteInternalError), maxUserCount_);
        default: {
            Chaine text = ListErrors(Message::SiteError, errors_);
            if (errors_.IsEmpty()) {
                // Not every language's text of the head ends with the blank that the two need.
                if (!text.View().ends_with(' ')) text.Append(" ");
                text.Append(Chaine(Message::SiteNoErrorDescription).View());
            }
            throw CMibSiteErrorsException(Message::SiteError, text, maxUserCount_);
        }
    }
}
