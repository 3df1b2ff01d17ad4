#include "system/Shop.h"

namespace shop {

std::string Answer(const std::string& body, const std::string& status) {
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string HostsAnswer(uint16_t port) {
    return Answer(
        "<?xml version=\"1.0\"?>\r\n<response version=\"1\" nuvserver=\"test\">"
        "<task id=\"0\" status=\"1\" nuvmaxusercount=\"40\"><hosts>"
        "<host id=\"3\" protocol=\"ftp\" address=\"127.0.0.1\" port=\"21\"/>"
        "<host id=\"" +
        std::to_string(kHostId) +
        "\" protocol=\"http\" "
        "address=\"127.0.0.1\" port=\"" +
        std::to_string(port) + "\" userid=\"\" pw=\"" + kHostPassword +
        "\" file=\"upload\"/>"
        "</hosts></task></response>");
}

std::string UploadAnswer(const std::string& errcodeAttribute) {
    // The upload host may put line ends before its document.
    return Answer("\r\n\r\n<?xml version=\"1.0\"?><upload" + errcodeAttribute +
                  "><file name=\"catalogue.zip\" size=\"100\"/></upload>");
}

std::string EndAnswer(uint32_t taskId) {
    return Answer("<?xml version=\"1.0\"?><response version=\"1\"><task id=\"" +
                  std::to_string(taskId) + "\" status=\"1\"/></response>");
}

}  // namespace shop
