#include "inet/http/EHTTPStatusLine.h"

#include "inet/EInetException.h"

namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kProtocol = "HTTP/";
// A blank this early lies within the protocol name, as in "HTTP/ 1.0", and is dropped.
constexpr int kVersionStart = 6;
constexpr uint32_t kVersionPartMask = 0xFF;
constexpr uint32_t kMajorShift = 8;

[[noreturn]] void Refuse() {
    throw EInetHTTPException(Message::InetBadHttpResponseHead);
}

// The line alone, TABs as blanks, trimmed, every run of blanks one blank.
Chaine Simplify(const Chaine& line) {
    Chaine text = line.BeforeFirst('\r').BeforeFirst('\n');
    text.Replace('\t', kBlank);
    text.TrimLeft(kBlank).TrimRight(kBlank);
    while (text.Find("  ") != kNotFound) text.Replace("  ", " ");
    return text;
}

uint32_t VersionPart(Chaine text) {
    text.TrimLeft(kBlank).TrimRight(kBlank);
    if (!text.IsInteger()) Refuse();
    return static_cast<uint32_t>(text.ToInt()) & kVersionPartMask;
}

}  // namespace

void EHTTPStatusLine::Parse(const Chaine& line) {
    Chaine text = Simplify(line);
    int first = text.Find(kBlank);
    while (first != kNotFound && first < kVersionStart) {
        text.Delete(static_cast<uint32_t>(first), 1);
        first = text.Find(kBlank);
    }
    if (first == kNotFound) Refuse();
    const int second = text.Find(kBlank, Case::Sensitive, static_cast<uint32_t>(first) + 1);
    if (second == kNotFound) Refuse();

    const Chaine code = text.Mid(first + 1, second - first - 1);
    if (!code.IsInteger()) Refuse();
    const Chaine protocol = text.Left(first);
    if (!protocol.Left(static_cast<int>(kProtocol.size())).EqualsNoCase(kProtocol)) Refuse();
    const Chaine numbers = protocol.Mid(static_cast<int>(kProtocol.size()));
    const uint32_t major = VersionPart(numbers.BeforeFirst('.'));
    const uint32_t minor = VersionPart(numbers.AfterFirst('.'));

    version_ = (major << kMajorShift) | minor;
    status_ = code.ToInt();
    reason_ = text.Mid(second + 1);
}
