#include "connector/service/CMibFile.h"

namespace {

// What the site refuses in a file name, beyond what a Windows file name cannot hold.
constexpr std::string_view kRefusedBySite = " []/\\'\"@&?*:<>|";

}  // namespace

Chaine CMibFile::MakeSiteFileName(const Chaine& name, Dots dots) {
    Chaine result(name);
    result.MakeValidFileName();
    result.RemoveAccents();
    result.RemoveOneOf(kRefusedBySite);
    if (dots == Dots::RemoveAll) {
        result.Remove('.');
        return result;
    }
    // Deleting a dot moves only what follows it.
    for (int i = result.ReverseFind('.') - 1; i >= 0; --i) {
        if (result[static_cast<uint32_t>(i)] == '.') result.DeleteChar(i);
    }
    return result;
}

CMibLocalFile::CMibLocalFile(const Chaine& path, const Chaine& password, DeleteAfter deleteAfter)
    : CMibFile(path.GetFileName(), password), path_(path), deleteAfter_(deleteAfter) {}

uint64_t CMibLocalFile::GetSize() const {
    if (path_.IsEmpty()) return 0;
    if (size_ != kSizeUnknown) return size_;
    // A file that is missing now may be there at the next call.
    if (!path_.FileExists()) return kSizeUnknown;
    size_ = path_.GetFileSize();
    return size_;
}
