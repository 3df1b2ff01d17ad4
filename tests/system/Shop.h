// The answers of the shop's interface and of its upload host, as the scripted server sends them.
#pragma once

#include <cstdint>
#include <string>

#include "support/ScriptedServer.h"

namespace shop {

// An HTTP answer with a body of the length that it announces.
std::string Answer(const std::string& body, const std::string& status = "200 OK");

// The host request's answer, with one HTTP upload host on 127.0.0.1 at `port`.
std::string HostsAnswer(uint16_t port);
// The upload host's answer to the archive.
std::string UploadAnswer(const std::string& errcodeAttribute = " errcode=\"0\"");
// The end-of-upload answer, with the task id.
std::string EndAnswer(uint32_t taskId);

// A connection that reads one request and sends `answer`.
inline support::Script Exchange(const std::string& answer, support::Pieces pieces = {}) {
    return support::Script().ReadRequest().Send(answer, pieces);
}

// The id that HostsAnswer gives its host.
inline constexpr uint32_t kHostId = 7;
inline constexpr uint32_t kTaskId = 4242;
// The password of the upload host, which the copies of the traffic must not show.
inline constexpr char kHostPassword[] = "h0st-pw";

}  // namespace shop
