// Where a stream stands, for a parser to say where an error lies.
#pragma once

#include <cstdint>

// A line and a column, both counted from 0; the column counts bytes. Owns nothing.
class EInetStreamPosition {
public:
    EInetStreamPosition(uint32_t line, uint32_t column) : line(line), column(column) {}
    EInetStreamPosition(const EInetStreamPosition&) = default;
    EInetStreamPosition& operator=(const EInetStreamPosition&) = default;
    virtual ~EInetStreamPosition() = default;

    bool operator==(const EInetStreamPosition& other) const {
        return line == other.line && column == other.column;
    }

    uint32_t line;
    uint32_t column;
};
