#include "connector/service/CMibSiteItems.h"

#include <cstring>
#include <string_view>

#include "Corvane/values/EVariant.h"
#include "inet/EInetURL.h"
#include "messages/Message.h"
#include "xml/EXMLElement.h"
#include "xml/EXMLGenElement.h"

namespace {

// The site's error codes that have a text of their own.
struct SiteCodeText {
    uint32_t siteCode;
    Message text;
};

constexpr SiteCodeText kSiteCodeTexts[] = {
    {1, Message::SiteUnavailable},    {2, Message::SiteEmptyRequest},
    {3, Message::SiteBadXml},         {4, Message::SiteNoTask},
    {5, Message::SiteBadTaskCode},    {6, Message::SiteBadTaskId},
    {7, Message::SiteBusy},           {10, Message::SiteBadName},
    {11, Message::SiteBadPassword},   {20, Message::SiteBadFileName},
    {21, Message::SiteFileNotFound},  {22, Message::SiteBadFileSize},
    {30, Message::SiteTooManyOrders},
};

// The attributes of an answer's host and of the file that a request announces.
constexpr const char* kId = "id";
constexpr const char* kProtocol = "protocol";
constexpr const char* kAddress = "address";
constexpr const char* kPort = "port";
constexpr const char* kUserId = "userid";
constexpr const char* kPassword = "pw";
constexpr const char* kFile = "file";
constexpr const char* kName = "name";
constexpr const char* kSize = "size";
constexpr const char* kHostId = "hostid";
constexpr const char* kStep = "step";
constexpr const char* kPercent = "percent";
constexpr const char* kDuration = "duration";

// The attribute keeps the text kind that it is made with, and takes the value's text.
void WriteAttribute(EXMLGenElement& element, const Chaine& name, const EVariant& value) {
    EXMLData::AssignValue(element.GetAttribute(name), value);
}

}  // namespace

void BindSiteText(EXMLData& element, const Chaine& attribute, Chaine& field, uint16_t limit) {
    // Two bytes more than the limit, the last one a NUL, so that the text always ends inside its
    // buffer whatever the handler writes.
    const uint32_t size = uint32_t{limit} + 2;
    field.Resize(size);
    char* buffer = field.MakeWritable();
    buffer[size - 1] = '\0';
    element.SetAttribute(attribute, {buffer, limit, sFieldDesc::Terminated::Yes});
}

void FixUpSiteText(Chaine& field) {
    const char* text = field.c_str();
    field = Chaine(std::string_view(text, strnlen(text, field.GetLength())));
}

CMibError::CMibError(uint32_t code, const Chaine& message)
    : code_(code), message_(message.IsEmpty() ? GetCodeText(code) : message) {}

Chaine CMibError::GetCodeText(uint32_t siteCode) {
    for (const SiteCodeText& row : kSiteCodeTexts) {
        if (row.siteCode == siteCode) return Chaine(row.text);
    }
    return Chaine();
}

void CMibHost::Bind(EXMLElement& host) {
    host.SetAttribute(kId, sFieldDesc().SetULong(id_));
    BindSiteText(host, kProtocol, protocol_, kProtocolLimit);
    BindSiteText(host, kAddress, address_, kAddressLimit);
    host.SetAttribute(kPort, sFieldDesc().SetUShort(port_));
    BindSiteText(host, kUserId, userId_, kUserLimit);
    BindSiteText(host, kPassword, password_, kPasswordLimit);
    BindSiteText(host, kFile, file_, kFileLimit);
}

void CMibHost::FixUp(EXMLElement& /*host*/) {
    for (Chaine* text : {&protocol_, &address_, &userId_, &password_, &file_}) {
        FixUpSiteText(*text);
    }
    if (!file_.IsEmpty() && file_[0] != '/') file_ = "/" + file_;
}

EInetURL& CMibHost::GetURL(EInetURL& out) const {
    out.Clear();
    Chaine scheme;
    out.SetScheme(EInetURL::Encode(scheme, protocol_, EInetURL::Slash::Encode));
    out.SetHost(address_, EInetURL::Split::None, EInetURL::Form::Plain);
    out.SetPort(port_);
    // The user and the password are set together, already encoded, as the only way to give the
    // password alone.
    Chaine user;
    Chaine password;
    EInetURL::Encode(user, userId_, EInetURL::Slash::Encode);
    EInetURL::Encode(password, password_, EInetURL::Slash::Encode);
    out.SetUser(user + ":" + password, EInetURL::Split::AtSeparator, EInetURL::Form::Encoded);
    out.SetPath(file_, EInetURL::Split::None, EInetURL::Form::Plain);
    return out;
}

void CMibProgress::Bind(EXMLElement& process) {
    process.SetAttribute(kStep, sFieldDesc().SetUShort(step_));
    process.SetAttribute(kPercent, {&percent_, TypeCode::UInt8, sizeof percent_});
    process.SetAttribute(kDuration, sFieldDesc().SetULong(duration_));
}

void CMibRecvRespFile::Bind(EXMLElement& file) {
    BindSiteText(file, kName, name_, kNameLimit);
    BindSiteText(file, kPassword, password_, kPasswordLimit);
}

void CMibRecvRespFile::FixUp(EXMLElement& /*file*/) {
    FixUpSiteText(name_);
    FixUpSiteText(password_);
}

CMibSendReqFile::CMibSendReqFile(const CMibHost& host, const Chaine& path, const Chaine& password,
                                 DeleteAfter deleteAfter)
    : CMibLocalFile(path, password, deleteAfter), host_(host) {}

EXMLGenElement* CMibSendReqFile::Write(EXMLGenElement* parent) const {
    EXMLGenElement& file = *parent->AddChild(kFile);
    WriteAttribute(file, kName, EVariant(GetName()));
    // The size of a missing file is all ones, which the site reads as 32 bits.
    WriteAttribute(file, kSize, EVariant(static_cast<uint32_t>(GetSize())));
    WriteAttribute(file, kHostId, EVariant(host_.GetId()));
    if (!GetPassword().IsEmpty()) WriteAttribute(file, kPassword, EVariant(GetPassword()));
    return parent;
}
