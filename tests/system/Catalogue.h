// A small catalogue, built as a host builds one: a product with a picture, a customer, a sales
// representative, a discount grid and a deletion in each list.
#pragma once

#include <functional>
#include <string>

#include "NUVMbAPI.h"
#include "support/Scratch.h"

namespace catalogue {

// A 2 x 2 Windows bitmap file "dot.bmp" in the folder, which the library sends as a JPEG file.
// Returns its path.
std::string WriteBitmap(const support::ScratchFolder& folder);

// Told of each call of Fill in turn: whether it succeeded and the export's name. Fill goes on to
// the next call while it returns true.
using CallCheck = std::function<bool(bool succeeded, const char* call)>;

// Makes the catalogue's calls on an open configuration, the product's small image being
// `picture`, up to the end of the configuration: whether the check let every call through.
// Nothing in it asserts.
bool Fill(NMAConfig* config, NMAImageHandle picture, const CallCheck& check);

// Opens, fills and closes the catalogue, ready to send, expecting every call to succeed: the
// engine, or null when it cannot be opened.
NMAConfig* Build(NMAContext* context, const std::string& picturePath);

// The document that Build gives for a host "Demo" of version 15.0.3, its picture being
// `pictureEntry`.
std::string ExpectedDocument(const std::string& pictureEntry);

}  // namespace catalogue
