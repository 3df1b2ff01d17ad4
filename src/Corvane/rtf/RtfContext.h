#pragma once

#include <cstdint>

#include "Corvane/containers/FAssociative.h"
#include "Corvane/text/Chaine.h"

enum class RtfDestination : int32_t {
    Previous = -1,  // Only as a request: back to where text went before a field instruction.
    Nowhere = 0,
    Body = 1,
    Header = 2,
    Footer = 3,
    Notes = 4,
    FieldInstruction = 5,
};

// What one reading has collected: the text of each destination, and the table row in hand.
class RtfContext : public FAssociative<RtfDestination, Chaine> {
public:
    // Within a table the text goes to the current cell, unless it is a note's or a field's
    // instruction.
    void Append(std::string_view text, RtfDestination destination);

    // A paragraph's line end waits for more text, so that the document does not end with one.
    void EndParagraph(RtfDestination destination);
    void FlushLineEnd(RtfDestination destination);

    // Starts the next note and returns its number.
    uint32_t BeginNote();

    void EnterTable() { inTable_ = true; }
    void BeginRowDefinition();
    void AddCellBoundary(int twips);
    void EndCell(RtfDestination destination);
    // Draws the row as columns between vertical bars.
    void EndRow(RtfDestination destination);

    // Header, body, notes and footer.
    Chaine GetText() const;

    // Set after a link's target was written, which stands for the text that the link shows.
    bool skipsFieldResult = false;

private:
    // Many wide cells beside one tall one turn a few bytes into megabytes of blanks. Once this much
    // is drawn, the cells of a row are written one below the other.
    static constexpr uint64_t kDrawingAllowance = 1 << 22;

    int TextWidth(uint32_t cell) const;
    void WriteRow(Chaine& out);

    Chaine cellText_;
    PTableau<Chaine> cells_;
    PTableau<int> widths_;  // In characters. They serve the following rows too.
    uint32_t cellCount_ = 0;
    uint32_t boundaryCount_ = 0;
    uint32_t noteCount_ = 0;
    int lastBoundary_ = 0;
    uint64_t drawn_ = 0;
    bool inTable_ = false;
    bool lineEndPending_ = false;
};
