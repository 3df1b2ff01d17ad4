// On Linux only: MinGW's printf has faults of its own.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/Texts.h"

namespace {

// Every mix of flags, width and precision, against the C library.
template <class T>
void ExpectAsPrintf(std::string_view letters, std::initializer_list<T> values) {
    for (const char letter : letters) {
        for (const std::string flags : {"", "-", "+", " ", "0", "#", "+0", "-0#"}) {
            for (const char* size : {"", "3", "12", ".0", ".2", "12.5"}) {
                const std::string format = '%' + flags + size + letter;
                for (const T value : values) {
                    char expected[400];
                    std::snprintf(expected, sizeof expected, format.c_str(), value);
                    ASSERT_EQ(Chaine().Format(format.c_str(), value), expected) << format;
                }
            }
        }
    }
}

TEST(ChaineFormat, NumbersAreWrittenAsPrintfWritesThem) {
    ExpectAsPrintf<int>("di", {0, 7, -42, INT32_MIN, INT32_MAX});
    ExpectAsPrintf<unsigned>("uxXo", {0, 171, UINT32_MAX});
    ExpectAsPrintf<double>("feEgG", {0.0, 0.75, -2.675, 123456.789, 1.25e-7, 1e15});
}

}  // namespace
