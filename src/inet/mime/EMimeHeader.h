#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/containers/PUniqueT.h"
#include "Corvane/text/FDictionnary.h"
#include "inet/mime/EMimeHeaderLine.h"
#include "inet/mime/EMimePart.h"

// The header of a MIME part or of an HTTP head: its lines in the order of insertion, and an
// index that finds the lines of a name in any letter case. A name may have several lines.
class EMimeHeader : public EMimePart {
public:
    EMimeHeader() = default;

    bool HasHeader() const override { return true; }
    // The sum of the lines' sizes; nothing without MimeMode::kHeader, and the Content-Length
    // lines left out with MimeMode::kNoContentLength, as Write does.
    uint32_t GetSize(uint32_t mode) const override;
    // With MimeMode::kHeader, every line in its order through one buffered write, less the
    // Content-Length lines with MimeMode::kNoContentLength. No blank line: the part that holds
    // the header writes it.
    void Write(EInetOStream& out, uint32_t mode) const override;

    // Appends a copy; its class is not kept.
    void AddLine(const EMimeHeaderLine& line);
    // Both add nothing when the name, or the whole text, is empty once normalised.
    void AddLine(const Chaine& name, const Chaine& value);
    // "Name: value".
    void AddLine(const Chaine& text);

    bool HasLine(const Chaine& name) const;
    // How many lines the name has.
    uint32_t CountLines(const Chaine& name) const;
    // The n-th line of the name, which must be there.
    const EMimeHeaderLine& GetLine(const Chaine& name, uint32_t n = 0) const;
    EMimeHeaderLine& GetLine(const Chaine& name, uint32_t n = 0);
    // The first line of the name takes the value in its place, its other lines staying; without
    // one, a line is appended.
    void SetLine(const Chaine& name, const Chaine& value);
    // Every line of the name.
    void RemoveLine(const Chaine& name);

    // In the order of insertion.
    const PTableau<EMimeHeaderLine>& GetLines() const { return lines_; }

private:
    using Positions = PUniqueT<unsigned int>;

    void Record(uint32_t position);
    // Null when the name has no line.
    const Positions* FindPositions(const Chaine& name) const;

    PTableau<EMimeHeaderLine> lines_;
    FDictionnaryNoCase<Positions> index_;
};
