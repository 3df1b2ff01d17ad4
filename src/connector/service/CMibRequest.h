// The XML requests sent to the shop's service: where to upload, the end of an upload, the orders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "connector/service/CMibSite.h"
#include "connector/service/CMibSiteItems.h"

class EInetOStream;
class EXMLGenElement;

// A request document: the site's identity, the task, and what the task announces. Writing it
// changes nothing in it, so one request serves every attempt, and the count of its bytes before
// each one.
class CMibRequest {
public:
    // The task codes that the service knows.
    enum class Task : uint32_t { GetHost = 1, EndUpload = 100, DownloadOrders = 200 };
    // The only version of the requests.
    static constexpr uint32_t kVersion = 1;
    // The language that no request names.
    static constexpr int32_t kNoLanguage = -1;

    // `language` is a MibLangID, or kNoLanguage.
    CMibRequest(const CMibSite& site, Task task, int32_t language);
    CMibRequest(const CMibRequest&) = delete;
    CMibRequest& operator=(const CMibRequest&) = delete;
    virtual ~CMibRequest();

    // Announces the file at `path`, uploaded to `host`; replaces the file of the same name
    // (without regard to case).
    void AddFile(const CMibHost& host, const Chaine& path, const Chaine& password);
    // Adds the address unless an equal one (without regard to case) is there.
    void AddReport(const Chaine& address);
    // The bounds of the orders' dates; a null time stamp is no bound.
    void SetDateBegin(const ETimeStamp& begin) { dateBegin_ = begin; }
    void SetDateEnd(const ETimeStamp& end) { dateEnd_ = end; }

    // Writes the whole document to `out` in its character set and closes the document (not the
    // stream). Raises what the stream raises.
    void Write(EInetOStream* out) const;
    // The exact number of bytes that Write produces in the character set of code `charset`.
    uint64_t ComputeSize(uint32_t charset) const;

    const CMibSite& GetSite() const { return site_; }
    Task GetTask() const { return task_; }
    int32_t GetLanguage() const { return language_; }
    const std::vector<std::unique_ptr<CMibSendReqFile>>& GetFiles() const { return files_; }
    const std::vector<Chaine>& GetReports() const { return reports_; }
    const ETimeStamp& GetDateBegin() const { return dateBegin_; }
    const ETimeStamp& GetDateEnd() const { return dateEnd_; }

protected:
    // The attributes that a kind of request adds to the task element; none here.
    virtual void WriteTaskAttributes(EXMLGenElement& task) const;

private:
    CMibSite site_;
    Task task_;
    int32_t language_;
    std::vector<std::unique_ptr<CMibSendReqFile>> files_;
    std::vector<Chaine> reports_;
    ETimeStamp dateBegin_;
    ETimeStamp dateEnd_;
};

// Asks where to upload; tells the service how many users the host has.
class CMibGetFTPRequest : public CMibRequest {
public:
    CMibGetFTPRequest(const CMibSite& site, int32_t language, uint32_t userCount)
        : CMibRequest(site, Task::GetHost, language), userCount_(userCount) {}

    uint32_t GetUserCount() const { return userCount_; }

protected:
    // "nuvusercount".
    void WriteTaskAttributes(EXMLGenElement& task) const override;

private:
    uint32_t userCount_;
};

// Announces the uploaded archive (AddFile) and the addresses that get the site's report.
class CMibUploadRequest : public CMibRequest {
public:
    CMibUploadRequest(const CMibSite& site, int32_t language)
        : CMibRequest(site, Task::EndUpload, language) {}
};

// Asks for the orders between the date bounds.
class CMibDownloadOrdersRequest : public CMibRequest {
public:
    CMibDownloadOrdersRequest(const CMibSite& site, int32_t language)
        : CMibRequest(site, Task::DownloadOrders, language) {}
};
