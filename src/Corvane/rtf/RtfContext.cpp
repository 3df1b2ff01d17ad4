#include "Corvane/rtf/RtfContext.h"

#include <algorithm>
#include <string>
#include <vector>

#include "messages/Message.h"
#include "platform/Scanning.h"

namespace {

constexpr int kTwipsPerCharacter = 90;

// A width counts the bar that follows the cell.
constexpr int kDefaultCellWidth = 10;
constexpr int kMinCellWidth = 2;
constexpr int kMaxCellWidth = 1000;

}  // namespace

void RtfContext::Append(std::string_view text, RtfDestination destination) {
    if (lineEndPending_) FlushLineEnd(destination);
    if (destination == RtfDestination::Nowhere) return;
    // A field's instruction is read back whole when its group closes, wherever it stands.
    const bool inCell = inTable_ && destination != RtfDestination::Notes &&
                        destination != RtfDestination::FieldInstruction;
    (inCell ? cellText_ : GetOrAdd(destination)).Append(text);
}

void RtfContext::EndParagraph(RtfDestination destination) {
    if (lineEndPending_) FlushLineEnd(destination);
    lineEndPending_ = true;
}

void RtfContext::FlushLineEnd(RtfDestination destination) {
    lineEndPending_ = false;
    if (destination != RtfDestination::Nowhere) GetOrAdd(destination).Append(Chaine::CrLf);
}

uint32_t RtfContext::BeginNote() {
    Append(Chaine().Format("%d.__  ", ++noteCount_), RtfDestination::Notes);
    return noteCount_;
}

void RtfContext::BeginRowDefinition() {
    inTable_ = true;
    boundaryCount_ = 0;
}

void RtfContext::AddCellBoundary(int twips) {
    const int boundary = twips / kTwipsPerCharacter;
    widths_.GetAtGrow(boundaryCount_) = boundary - (boundaryCount_ == 0 ? 0 : lastBoundary_);
    lastBoundary_ = boundary;
    ++boundaryCount_;
}

void RtfContext::EndCell(RtfDestination destination) {
    if (destination != RtfDestination::Nowhere) {
        cells_.GetAtGrow(cellCount_) = std::exchange(cellText_, Chaine::Empty);
        // The width is kept, so that the same cell of a following row without a boundary of its
        // own has it too.
        while (widths_.Count() <= cellCount_) {
            const int width = widths_.IsEmpty() ? kDefaultCellWidth : widths_.GetLast();
            widths_.Add(width);
        }
    }
    ++cellCount_;
}

void RtfContext::EndRow(RtfDestination destination) {
    if (destination != RtfDestination::Nowhere) WriteRow(GetOrAdd(destination));
    cells_.RemoveAll();
    cellCount_ = 0;
    boundaryCount_ = 0;
    inTable_ = false;
}

// A cell without a width of its own is as wide as the last one that has.
int RtfContext::TextWidth(uint32_t cell) const {
    const int width =
        widths_.IsEmpty() ? kDefaultCellWidth : widths_[std::min(cell, widths_.Count() - 1)];
    return std::clamp(width, kMinCellWidth, kMaxCellWidth) - 1;
}

void RtfContext::WriteRow(Chaine& out) {
    std::vector<std::string_view> unwritten;
    uint64_t lineCount = 1;
    uint64_t lineLength = 1;
    for (uint32_t i = 0; i < cellCount_; ++i) {
        const Chaine& cell = cells_.GetAtGrow(i).WordWrap(TextWidth(i));
        unwritten.push_back(cell);
        lineCount = std::max<uint64_t>(lineCount, cell.CountOccurrences('\n'));
        lineLength += TextWidth(i) + 1;
    }

    std::string row;
    if (drawn_ + lineCount * lineLength > kDrawingAllowance) {
        for (const std::string_view cell : unwritten) row += cell;
    } else {
        drawn_ += lineCount * lineLength;
        for (; lineCount > 0; --lineCount) {
            row += '|';
            for (uint32_t i = 0; i < cellCount_; ++i) {
                const std::string_view line = Trimmed(TakeField(unwritten[i], '\n'), '\r');
                row.append(line).append(TextWidth(i) - line.size(), ' ') += '|';
            }
            row += Chaine::CrLf;
        }
    }
    out.Append(row);
}

Chaine RtfContext::GetText() const {
    const auto textOf = [this](RtfDestination destination) {
        const Chaine* text = Lookup(destination);
        return text ? *text : Chaine::Empty;
    };
    const Chaine gap = Chaine::CrLf + Chaine::CrLf;

    Chaine text = textOf(RtfDestination::Header);
    if (!text.IsEmpty()) text.Append(gap);
    text.Append(textOf(RtfDestination::Body));
    if (noteCount_ > 0) {
        text.Append(gap).Append(Chaine(Message::NotesHeading, GetResourceModule()));
        text.Append(Chaine::CrLf).Append(textOf(RtfDestination::Notes)).Append(gap);
    }
    const Chaine footer = textOf(RtfDestination::Footer);
    return footer.IsEmpty() ? text : text.Append(gap).Append(footer);
}
