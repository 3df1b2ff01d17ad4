// libjpeg's errors, made silent: a fatal error, or a warning that the data is damaged, jumps back
// to the caller's setjmp. Nothing is printed.
#pragma once

#include <csetjmp>
#include <cstdio>

// libjpeg's headers need FILE declared first, and each other in this order.
#include <jpeglib.h>

#include <jerror.h>

namespace imaging::detail {

struct JpegErrors {
    // First, so that libjpeg's pointer to it is a pointer to the whole.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Sets up `errors` and gives what goes into a codec's `err`. The caller then calls setjmp on
// errors.jump before any other libjpeg call, and keeps in that frame nothing that a jump would
// have to destroy.
jpeg_error_mgr* SilentJpegErrors(JpegErrors& errors);

}  // namespace imaging::detail
