// A small catalogue, built as a host builds one: a product with a picture, a customer, a sales
// representative, a discount grid and a deletion in each list.
#pragma once

#include <string>

#include "NUVMbAPI.h"
#include "support/Scratch.h"

namespace catalogue {

// A 2 x 2 Windows bitmap file "dot.bmp" in the folder, which the library sends as a JPEG file.
// Returns its path.
std::string WriteBitmap(const support::ScratchFolder& folder);

// Opens, fills and closes the catalogue, ready to send: the engine, or null on failure.
NMAConfig* Build(NMAContext* context, const std::string& picturePath);

// The document that Build gives for a host "Demo" of version 15.0.3, its picture being
// `pictureEntry`.
std::string ExpectedDocument(const std::string& pictureEntry);

}  // namespace catalogue
