#include "inet/mime/EMimeHeader.h"

#include "inet/streams/EInetOStream.h"

namespace {

bool IsContentLength(const EMimeHeaderLine& line) {
    return line.GetName().EqualsNoCase(MimeField::kContentLength);
}

}  // namespace

uint32_t EMimeHeader::GetSize(uint32_t mode) const {
    if (!HasMode(mode, MimeMode::kHeader)) return 0;
    const bool withoutLength = HasMode(mode, MimeMode::kNoContentLength);
    uint32_t size = 0;
    for (const EMimeHeaderLine& line : lines_) {
        if (!(withoutLength && IsContentLength(line))) size += line.GetSize(mode);
    }
    return size;
}

void EMimeHeader::Write(EInetOStream& out, uint32_t mode) const {
    if (!HasMode(mode, MimeMode::kHeader)) return;
    const bool withoutLength = HasMode(mode, MimeMode::kNoContentLength);
    out.BeginBuffer();
    for (const EMimeHeaderLine& line : lines_) {
        if (!(withoutLength && IsContentLength(line))) line.Write(out, mode);
    }
    out.EndBuffer();
}

void EMimeHeader::AddLine(const EMimeHeaderLine& line) {
    lines_.Add(EMimeHeaderLine(line));
    Record(lines_.Count() - 1);
}

void EMimeHeader::AddLine(const Chaine& name, const Chaine& value) {
    if (EMimeHeaderLine::Normalize(name).IsEmpty()) return;
    AddLine(EMimeHeaderLine(name, value));
}

void EMimeHeader::AddLine(const Chaine& text) {
    const Chaine normal = EMimeHeaderLine::Normalize(text);
    if (normal.IsEmpty()) return;
    AddLine(EMimeHeaderLine(normal));
}

bool EMimeHeader::HasLine(const Chaine& name) const {
    return FindPositions(name) != nullptr;
}

uint32_t EMimeHeader::CountLines(const Chaine& name) const {
    const Positions* positions = FindPositions(name);
    return positions ? positions->Count() : 0;
}

const EMimeHeaderLine& EMimeHeader::GetLine(const Chaine& name, uint32_t n) const {
    return lines_[(*FindPositions(name))[n]];
}

EMimeHeaderLine& EMimeHeader::GetLine(const Chaine& name, uint32_t n) {
    return lines_.GetAt((*FindPositions(name))[n]);
}

void EMimeHeader::SetLine(const Chaine& name, const Chaine& value) {
    if (HasLine(name)) {
        EMimeHeaderLine& line = GetLine(name);
        line.Set(line.GetName(), value);
    } else {
        AddLine(name, value);
    }
}

void EMimeHeader::RemoveLine(const Chaine& name) {
    const Positions* found = FindPositions(name);
    if (!found) return;
    // Copied, since the index is rebuilt below.
    const Positions positions = *found;
    uint32_t removed = 0;
    for (const unsigned int position : positions) lines_.Remove(position - removed++);

    index_.RemoveAll();
    for (uint32_t i = 0; i < lines_.Count(); ++i) Record(i);
}

void EMimeHeader::Record(uint32_t position) {
    index_.GetOrAdd(lines_[position].GetName()).Add(position);
}

const EMimeHeader::Positions* EMimeHeader::FindPositions(const Chaine& name) const {
    return index_.Lookup(EMimeHeaderLine::Normalize(name));
}
