// A prepared picture file, as a product refers to it.
#pragma once

#include "connector/service/CMibFile.h"

// The file that goes into the archive for a picture. An empty path means no picture: its size
// is 0.
class CMibLocalImageRef : public CMibLocalFile {
public:
    // Empty, with the delete-after flag set.
    CMibLocalImageRef() : CMibLocalFile(Chaine(), Chaine(), DeleteAfter::Yes) {}
    CMibLocalImageRef(const Chaine& path, DeleteAfter deleteAfter)
        : CMibLocalFile(path, Chaine(), deleteAfter) {}
    CMibLocalImageRef(const CMibLocalImageRef&) = default;
    CMibLocalImageRef& operator=(const CMibLocalImageRef&) = default;
    ~CMibLocalImageRef() override = default;
};
