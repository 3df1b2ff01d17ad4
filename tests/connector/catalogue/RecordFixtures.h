// Host records filled as a test needs them, and the document text that a record writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "connector/catalogue/CMibConfig.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineOStream.h"
#include "xml/EXMLGenElement.h"

namespace records {

// A record of every field 0, its byte count its size.
template <class Record>
Record Zeroed(uint64_t mask) {
    Record record;
    std::memset(&record, 0, sizeof(record));
    record.byteCount = sizeof(record);
    record.fieldMask = mask;
    return record;
}

// `text` and NUL bytes up to the end of the field; the text must fit before its NUL.
template <size_t N>
void Copy(char (&field)[N], std::string_view text) {
    ASSERT_LT(text.size(), N);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

inline uint64_t Bits(std::initializer_list<uint32_t> fields) {
    uint64_t mask = 0;
    for (const uint32_t field : fields) mask |= uint64_t{1} << field;
    return mask;
}

// A child element with its value, as a line of Element.
inline std::string Child(const std::string& name, const std::string& value) {
    std::string line = "<";
    line.append(name).append(">").append(value).append("</").append(name).append(">");
    return line;
}

// The lines of a record's element with children, as the document indents it under its list.
inline std::string Element(const std::string& head, const std::vector<std::string>& children,
                           const std::string& tail) {
    std::string text = "\t\t" + head + "\r\n";
    for (const std::string& child : children) text += "\t\t\t" + child + "\r\n";
    return text + "\t\t" + tail + "\r\n";
}

// What `record` writes into a list element of a document, without the list's own tags.
inline std::string Written(CMibConfig& record, uint32_t charset = CodeOf(Charset::Windows1252)) {
    Chaine text;
    {
        EInetChaineOStream out(&text, charset);
        EXMLGenElement list("list", &out, 1);
        EXPECT_EQ(record.Write(&list), &list);
        list.Close();
    }
    std::string written(text.View());
    const std::string_view start = "\t<list>\r\n";
    const std::string_view end = "\t</list>\r\n";
    if (written.starts_with(start) && written.ends_with(end) &&
        written.size() >= start.size() + end.size()) {
        written = written.substr(start.size(), written.size() - start.size() - end.size());
    }
    return written;
}

}  // namespace records
