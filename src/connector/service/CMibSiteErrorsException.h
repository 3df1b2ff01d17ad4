// The failure that a site's answer reports.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/EInetException.h"
#include "messages/Message.h"

// The site refused a task, or its answer could not be trusted: a message id with a text built
// from the answer's errors, and the most users that the site allows, as the answer gave it (0
// when it gave none).
class CMibSiteErrorsException : public EInetHTTPException {
public:
    CMibSiteErrorsException(Message code, const Chaine& text, uint32_t maxUserCount)
        : maxUserCount_(maxUserCount) {
        SetCode(static_cast<int32_t>(code));
        SetMessage(text);
    }

    uint32_t GetMaxUserCount() const { return maxUserCount_; }

private:
    uint32_t maxUserCount_;
};
