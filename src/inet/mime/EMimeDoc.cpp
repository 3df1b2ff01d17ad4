#include "inet/mime/EMimeDoc.h"

#include <cstdlib>
#include <memory>

#include "inet/streams/EInetOStream.h"

namespace {

constexpr char kMixed[] = "mixed";
constexpr char kFormData[] = "form-data";
constexpr char kMultipart[] = "multipart/";
constexpr char kDelimiter[] = "--";
constexpr char kFileDisposition[] = "file";
// "--", the boundary and CR LF before each part; CR LF before each delimiter but the first; CR
// LF, "--", the boundary, "--" and CR LF at the end, or without parts the last two alone.
constexpr uint32_t kDelimiterExtra = 4;
constexpr uint32_t kLineEndSize = 2;
constexpr uint32_t kCloseExtra = 8;
constexpr uint32_t kCloseExtraWithoutParts = 6;
constexpr uint32_t kAddressBits = 32;

// What a document writes its parts with: their headers, and nothing of the HTTP client's.
constexpr uint32_t PartMode(uint32_t mode) {
    return (mode | MimeMode::kHeader) & ~(MimeMode::kBody | MimeMode::kNoContentLength);
}

uint32_t ToSize(uint64_t size) {
    return size < EMimePart::kUnknownSize ? static_cast<uint32_t>(size) : EMimePart::kUnknownSize;
}

}  // namespace

// ---- Document

EMimeDoc::EMimeDoc(HeaderKind kind) : kind_(kind) {
    try {
        Reset(KeepHeader::No);
    } catch (...) {
        // No destructor follows a constructor that throws: the header made so far goes here.
        RemoveParts(0);
        throw;
    }
}

EMimeDoc::~EMimeDoc() {
    RemoveParts(0);
}

void EMimeDoc::Reset(KeepHeader keepHeader) {
    subtype_ = kMixed;
    if (keepHeader == KeepHeader::Yes && parts_.Count() > 0) {
        RemoveParts(1);
    } else {
        std::unique_ptr<EMimePart> header;
        if (kind_ == HeaderKind::Http) {
            header = std::make_unique<EHTTPHeader>();
        } else {
            header = std::make_unique<EMimeHeader>();
        }
        // The new header comes first, so that the document always has one.
        parts_.Insert(0, PartEntry{});
        parts_.GetAt(0) = {true, header.release()};
        RemoveParts(1);
    }
    UpdateContentType();
}

EMimePartFile* EMimeDoc::AddFilePart(const Chaine& path, const Chaine& contentType,
                                     const Chaine& transferEncoding) {
    auto part = std::make_unique<EMimePartFile>(path, contentType, transferEncoding);
    parts_.Add({true, part.get()});
    EMimePartFile* added = part.release();
    UpdateContentType();
    return added;
}

EHTTPHeader* EMimeDoc::GetHTTPHeader() {
    return kind_ == HeaderKind::Http ? static_cast<EHTTPHeader*>(Header()) : nullptr;
}

const EHTTPHeader* EMimeDoc::GetHTTPHeader() const {
    return kind_ == HeaderKind::Http ? static_cast<const EHTTPHeader*>(Header()) : nullptr;
}

EMimePart* EMimeDoc::GetPart(uint32_t index) const {
    return index < GetPartCount() ? parts_[index + 1].part : nullptr;
}

EMimeDoc::PartEntry& EMimeDoc::GetPartAt(uint32_t index) {
    for (uint32_t count = parts_.Count(); count <= index; ++count) {
        PartEntry entry;
        ClearPartEntry(entry);
        parts_.Add(entry);
    }
    return parts_.GetAt(index);
}

void EMimeDoc::ClearPartEntry(PartEntry& entry) {
    entry = {false, nullptr};
}

void EMimeDoc::UpdateContentType() {
    // Any document's boundary differs from another's, in this process or another.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    const uint64_t key =
        uint64_t{address} << kAddressBits | (static_cast<uint32_t>(std::rand()) | address);
    do {
        const uint64_t first = static_cast<uint64_t>(std::rand()) * key + 1;
        const uint64_t second = first * 2;
        boundary_.Format("----%I64x%I64x--", first, second);
    } while (!CheckBoundary(boundary_));

    EMimeHeader& header = *Header();
    if (IsMultipart()) {
        header.SetLine(MimeField::kContentType,
                       Chaine().Format("multipart/%s; boundary=\"%s\"", subtype_, boundary_));
    } else if (header.HasLine(MimeField::kContentType) &&
               header.GetLine(MimeField::kContentType).GetValue().Find(kMultipart, Case::Ignore) !=
                   kNotFound) {
        header.RemoveLine(MimeField::kContentType);
    }
}

bool EMimeDoc::CheckBoundary(const Chaine& boundary) const {
    for (const PartEntry& entry : parts_) {
        if (!entry.part->CheckBoundary(boundary)) return false;
    }
    return true;
}

bool EMimeDoc::IsMultipart() const {
    switch (GetPartCount()) {
        case 0: return false;
        case 1: return GetPart(0)->IsMultipart();
        default: return true;
    }
}

uint32_t EMimeDoc::GetSize(uint32_t mode) const {
    const bool multipart = IsMultipart();
    const uint32_t count = GetPartCount();
    uint64_t size = 0;
    if (HasMode(mode, MimeMode::kHeader)) {
        size = Header()->GetSize(mode);
        // The blank line that ends the header, unless a single part writes its own.
        if (multipart || count == 0 || !GetPart(0)->HasHeader()) size += kLineEndSize;
    }

    if (multipart) {
        const uint32_t boundaryLength = boundary_.GetLength();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t partSize = GetPart(i)->GetSize(PartMode(mode));
            if (partSize == kUnknownSize) return kUnknownSize;
            size +=
                uint64_t{partSize} + boundaryLength + kDelimiterExtra + (i > 0 ? kLineEndSize : 0);
        }
        size += boundaryLength + (count > 0 ? kCloseExtra : kCloseExtraWithoutParts);
    } else if (count > 0) {
        const uint32_t partSize = GetPart(0)->GetSize(mode);
        if (partSize == kUnknownSize) return kUnknownSize;
        size += partSize;
    }
    return ToSize(size);
}

void EMimeDoc::Write(EInetOStream& out, uint32_t mode) const {
    const bool withHeader = HasMode(mode, MimeMode::kHeader);
    if (withHeader) {
        out.BeginBuffer();
        if (!HasMode(mode, MimeMode::kNoContentLength) &&
            !Header()->HasLine(MimeField::kContentLength)) {
            const uint32_t bodySize = GetSize(mode & ~MimeMode::kHeader);
            if (bodySize != kUnknownSize) {
                EMimeHeaderLineContentLength length;
                length.SetLength(bodySize);
                length.Write(out, mode);
            }
        }
        Header()->Write(out, mode);
        out.EndBuffer();
    }

    const uint32_t count = GetPartCount();
    if (!IsMultipart()) {
        if (count == 0) {
            if (withHeader) out.NewLine(EInetOStream::Force::Yes);
            return;
        }
        if (withHeader && !GetPart(0)->HasHeader()) out.NewLine(EInetOStream::Force::Yes);
        GetPart(0)->Write(out, mode);
        return;
    }

    if (withHeader) out.NewLine(EInetOStream::Force::Yes);
    if (HasMode(mode, MimeMode::kHeaderOnly)) return;
    const Chaine delimiter = kDelimiter + boundary_;
    for (uint32_t i = 0; i < count; ++i) {
        if (i > 0) out.Write(Chaine::CrLf);
        out.Write(delimiter);
        out.NewLine(EInetOStream::Force::No);
        GetPart(i)->Write(out, PartMode(mode));
    }
    if (count > 0) out.NewLine(EInetOStream::Force::Yes);
    out.Write(delimiter + kDelimiter);
    out.NewLine(EInetOStream::Force::No);
}

void EMimeDoc::RemoveParts(uint32_t first) {
    for (uint32_t i = first; i < parts_.Count(); ++i) {
        if (parts_[i].owned) delete parts_[i].part;
    }
    parts_.Remove(first, parts_.Count() - first);
}

// ---- Form

EMimeDocFormData::EMimeDocFormData() : EMimeDoc(HeaderKind::Http) {
    SetFormData(FormData::On);
}

void EMimeDocFormData::SetFormData(FormData formData) {
    formData_ = formData;
    SetSubtype(formData == FormData::On ? kFormData : kMixed);
}

bool EMimeDocFormData::IsMultipart() const {
    return IsFormData() ? GetPartCount() > 0 : EMimeDoc::IsMultipart();
}

EMimePartFile* EMimeDocFormData::AddFile(const Chaine& path, const Chaine& fieldName,
                                         const Chaine& contentType,
                                         const Chaine& transferEncoding) {
    EMimePartFile* part = AddFilePart(path, contentType, transferEncoding);
    EMimeHeaderLineContentDisposition disposition;
    disposition.Set(disposition.GetName(),
                    PTableau<Chaine>{kFileDisposition, "name=\"" + fieldName + '"',
                                     "filename=\"" + path.GetFileName() + '"'});
    part->GetHeader().AddLine(disposition);
    return part;
}
