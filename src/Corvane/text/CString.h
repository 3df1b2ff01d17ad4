#pragma once

#include "Corvane/text/Chaine.h"

// The framework's string: a C string, which ends at its first NUL.
class CString {
public:
    CString() = default;
    explicit CString(const char* text) : text_(std::string_view(text ? text : "")) {}

    uint32_t GetLength() const { return text_.GetLength(); }
    const char* c_str() const { return text_.c_str(); }

private:
    Chaine text_;
};
