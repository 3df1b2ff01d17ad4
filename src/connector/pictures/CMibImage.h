// Product pictures: a host's file or DIB prepared for the box of its kind, and the table of the
// handles through which the host refers to them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/context/CSize.h"
#include "connector/pictures/CMibLocalImageRef.h"

namespace imaging {
struct Picture;
}

// What the host asks for the files it hands over (NMA_IMAGE_DELETE_...).
enum MibImageFlags : uint32_t {
    kImageDeleteKeptSource = NMA_IMAGE_DELETE_KEPT_SOURCE,
    kImageDeleteSource = NMA_IMAGE_DELETE_SOURCE,
};

// A picture ready for the archive. A JPEG or GIF file that fits its box is sent as it is, under
// its own name when the site accepts that name, else as a copy under the accepted one; any other
// picture becomes a JPEG file fitted into the box. Every file that the picture makes lies alone in
// a new folder of its own below the library's temporary folder, so that pictures of one title
// never meet and no file is ever overwritten.
//
// A picture that cannot be read or prepared gives an empty result (GetResult().GetSize() is 0);
// only the construction of the object itself may throw std::bad_alloc. The destructor deletes what
// the picture made and, when asked, the host's source file.
class CMibImage {
public:
    // From a picture file. `flags` are MibImageFlags.
    CMibImage(const Chaine& path, CSize box, uint32_t flags);
    // From a packed DIB that the host hands over (platform::LockedGlobalBlock); `name` gives the
    // JPEG file's title, without its dots. The DIB stays the caller's.
    CMibImage(void* dib, const Chaine& name, CSize box);
    CMibImage(const CMibImage&) = delete;
    CMibImage& operator=(const CMibImage&) = delete;
    // Deletes the prepared file when the picture made it, or when it is a kept source that the
    // flags give up; then the source file when kImageDeleteSource was given. Failures are ignored:
    // what stays behind lies in the temporary folder, which the library empties.
    virtual ~CMibImage();

    const CMibLocalImageRef& GetResult() const { return result_; }
    // Whether the result names a file that is there and holds bytes.
    bool IsPrepared() const;

private:
    void PrepareImageFromFile(const Chaine& path, CSize box, uint32_t flags);
    void PrepareImageFromDIB(void* dib, const Chaine& name, CSize box);
    void ConvertImageToJPEG(const imaging::Picture& picture, const Chaine& title, CSize box);
    // A new empty folder of this picture's own; false when none can be made. Called once.
    bool MakeWorkFolder();
    // Removes the folder with what it holds; nothing is left of a failed MakeWorkFolder either.
    void DeleteWorkFolder() noexcept;

    CMibLocalImageRef result_;
    Chaine sourcePath_;
    bool deleteSource_ = false;
    // Both empty while the picture has made nothing: its folder, and the file that keeps the
    // folder's name for it.
    Chaine workFolder_;
    Chaine workFolderName_;
};

// Whether `size` fits `box`; a side of the box below 1 sets no limit.
bool FitsInBox(CSize size, CSize box);
// The largest size of the same proportions that fits the box, rounded as MulDiv rounds (halves
// away from zero); `size` itself when it fits. Sides must be above 0.
CSize FitIntoBox(CSize size, CSize box);
// `b` unless `a` has the longer diagonal: a tie gives `b`.
CSize LargerDiagonal(CSize a, CSize b);

// The live pictures, by the tokens that the host holds. A token is never issued twice in a
// process and 0 is never issued, so a stale or made-up handle finds nothing. Any thread may call.
class CMibImageTable {
public:
    // Takes the picture and gives its new token. Throws std::bad_alloc, and std::length_error
    // once every token has been issued (the picture is then destroyed).
    static NMAImageHandle Add(std::unique_ptr<CMibImage> image);
    // Gives the picture back to the caller and forgets the token; null for a token that is not in
    // the table.
    static std::unique_ptr<CMibImage> Take(NMAImageHandle handle) noexcept;
    // A copy of the prepared file of a live picture; nothing for a token that is not in the
    // table.
    static std::optional<CMibLocalImageRef> FindResult(NMAImageHandle handle);
};
