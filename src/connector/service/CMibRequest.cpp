#include "connector/service/CMibRequest.h"

#include <algorithm>

#include "Corvane/time/ETimeZone.h"
#include "Corvane/values/EVariant.h"
#include "inet/streams/EInetComputeSizeOStream.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr const char* kRequest = "request";
constexpr const char* kVersionAttribute = "version";
constexpr const char* kTask = "task";
constexpr const char* kCode = "code";
constexpr const char* kLanguage = "langid";
constexpr const char* kSiteName = "sitename";
constexpr const char* kSitePassword = "sitepw";
constexpr const char* kUserCount = "nuvusercount";
constexpr const char* kReport = "report";
constexpr const char* kEmail = "email";
constexpr const char* kFilter = "filter";
constexpr const char* kDateBegin = "datebegin";
constexpr const char* kDateEnd = "dateend";

void WriteAttribute(EXMLGenElement& element, const Chaine& name, const EVariant& value) {
    EXMLData::AssignValue(element.GetAttribute(name), value);
}

// In the local time zone, with its offset.
EVariant DateText(const ETimeStamp& date) {
    return EVariant(date.ToIso8601(ETimeZone::Local()));
}

}  // namespace

CMibRequest::CMibRequest(const CMibSite& site, Task task, int32_t language)
    : site_(site), task_(task), language_(language) {}

CMibRequest::~CMibRequest() = default;

void CMibRequest::AddFile(const CMibHost& host, const Chaine& path, const Chaine& password) {
    auto file =
        std::make_unique<CMibSendReqFile>(host, path, password, CMibLocalFile::DeleteAfter::No);
    const auto same = std::ranges::find_if(files_, [&](const auto& item) {
        return item->GetName().EqualsNoCase(file->GetName().View());
    });
    if (same != files_.end()) {
        *same = std::move(file);
    } else {
        files_.push_back(std::move(file));
    }
}

void CMibRequest::AddReport(const Chaine& address) {
    const bool known = std::ranges::any_of(
        reports_, [&](const Chaine& report) { return report.EqualsNoCase(address.View()); });
    if (!known) reports_.push_back(address);
}

void CMibRequest::Write(EInetOStream* out) const {
    EXMLDoc document(kRequest, out);
    WriteAttribute(document, kVersionAttribute, EVariant(CMibRequest::kVersion));
    EXMLGenElement& task = *document.AddChild(kTask);
    WriteAttribute(task, kCode, EVariant(static_cast<uint32_t>(task_)));
    if (language_ != kNoLanguage) WriteAttribute(task, kLanguage, EVariant(language_));
    WriteAttribute(task, kSiteName, EVariant(site_.GetName()));
    WriteAttribute(task, kSitePassword, EVariant(site_.GetPassword()));
    WriteTaskAttributes(task);

    if (task_ == Task::EndUpload) {
        for (const auto& file : files_) {
            const uint64_t size = file->GetSize();
            if (size == CMibLocalFile::kSizeUnknown || size == 0) continue;
            file->Write(&task);
        }
    }
    for (const Chaine& address : reports_) {
        WriteAttribute(*task.AddChild(kReport), kEmail, EVariant(address));
    }
    if (task_ == Task::DownloadOrders && !(dateBegin_.IsNull() && dateEnd_.IsNull())) {
        EXMLGenElement& filter = *task.AddChild(kFilter);
        if (!dateBegin_.IsNull()) WriteAttribute(filter, kDateBegin, DateText(dateBegin_));
        if (!dateEnd_.IsNull()) WriteAttribute(filter, kDateEnd, DateText(dateEnd_));
    }
    document.Close();
}

uint64_t CMibRequest::ComputeSize(uint32_t charset) const {
    EInetComputeSizeOStream counter(charset);
    Write(&counter);
    return counter.count;
}

void CMibRequest::WriteTaskAttributes(EXMLGenElement& /*task*/) const {}

void CMibGetFTPRequest::WriteTaskAttributes(EXMLGenElement& task) const {
    WriteAttribute(task, kUserCount, EVariant(userCount_));
}
