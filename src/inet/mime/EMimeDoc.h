#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "inet/mime/EHTTPHeader.h"
#include "inet/mime/EMimeHeader.h"
#include "inet/mime/EMimePart.h"
#include "inet/mime/EMimePartTyped.h"

// A MIME document: a header part and content parts. With two content parts or more it is a
// multipart body, whose parts a boundary separates; with one, it is that part, whose header
// lines follow the document's; with none, it is its header alone. Each addition draws a new
// boundary and sets the header's Content-Type line to match. The document owns its parts.
class EMimeDoc : public EMimePart {
public:
    // The class of the header part.
    enum class HeaderKind : bool { Mime, Http };
    enum class KeepHeader : bool { No, Yes };

    struct PartEntry {
        bool owned = false;
        EMimePart* part = nullptr;
    };

    explicit EMimeDoc(HeaderKind kind);
    ~EMimeDoc() override;

    // The subtype becomes "mixed" and the content parts go; the header part too, unless kept,
    // and a new empty one takes its place.
    void Reset(KeepHeader keepHeader);
    // Appends a part that the document owns and returns it.
    EMimePartFile* AddFilePart(const Chaine& path, const Chaine& contentType,
                               const Chaine& transferEncoding);

    EMimeHeader* GetHeader() { return Header(); }
    const EMimeHeader* GetHeader() const { return Header(); }
    // Null for a document of HeaderKind::Mime.
    EHTTPHeader* GetHTTPHeader();
    const EHTTPHeader* GetHTTPHeader() const;
    // The content parts, from 0; null past the last.
    uint32_t GetPartCount() const { return parts_.Count() - 1; }
    EMimePart* GetPart(uint32_t index) const;
    // The entry at `index` of the part list, where 0 is the header part and 1 the first content
    // part. A shorter list first grows to reach it with empty entries, each of which must be
    // given a part before the document is measured, written or given a new boundary. An owned
    // part is the document's to delete.
    PartEntry& GetPartAt(uint32_t index);
    // Makes `entry` empty: not owned, no part. What it held is not deleted.
    static void ClearPartEntry(PartEntry& entry);

    const Chaine& GetBoundary() const { return boundary_; }
    // "mixed", or "form-data".
    const Chaine& GetSubtype() const { return subtype_; }

    // Draws a boundary that every part accepts. A multipart document's Content-Type line
    // becomes multipart/subtype with it; another loses a multipart Content-Type line.
    void UpdateContentType();

    bool HasHeader() const override { return true; }
    bool CheckBoundary(const Chaine& boundary) const override;
    bool IsMultipart() const override;
    // With MimeMode::kHeader, the header and its blank line (a Content-Length line that Write
    // adds is not counted); then the body. kUnknownSize when a part's size is, or when the sum
    // reaches it.
    uint32_t GetSize(uint32_t mode) const override;
    // With MimeMode::kHeader, a Content-Length line of the body's size first, unless
    // MimeMode::kNoContentLength, the header holds one, or the size cannot be told; then the
    // header, and the body unless MimeMode::kHeaderOnly. A multipart body is each part after
    // "--boundary", then "--boundary--".
    void Write(EInetOStream& out, uint32_t mode) const override;

protected:
    void SetSubtype(const Chaine& subtype) { subtype_ = subtype; }

private:
    EMimeHeader* Header() const { return static_cast<EMimeHeader*>(parts_[0].part); }
    // Deletes the owned parts from `first` on, and removes their entries.
    void RemoveParts(uint32_t first);

    HeaderKind kind_;
    Chaine boundary_;
    // Entry 0 is the header part.
    PTableau<PartEntry> parts_;
    Chaine subtype_;
};

// A document that posts a form: a multipart form-data body as soon as it has a content part.
class EMimeDocFormData : public EMimeDoc {
public:
    enum class FormData : bool { Off, On };

    // With an HTTP header, form data on.
    EMimeDocFormData();

    // Off, the document is a "mixed" one. Its Content-Type line follows at the next
    // UpdateContentType.
    void SetFormData(FormData formData);
    bool IsFormData() const { return formData_ == FormData::On; }

    bool IsMultipart() const override;

    // A file part whose Content-Disposition line gives the field's name and the file's name:
    // file; name="field"; filename="a.zip".
    EMimePartFile* AddFile(const Chaine& path, const Chaine& fieldName, const Chaine& contentType,
                           const Chaine& transferEncoding);

private:
    FormData formData_ = FormData::Off;
};
