#include "imaging/JpegErrors.h"

namespace imaging::detail {

namespace {

// The warnings that mean the picture cannot be whole: its data stops early or does not decode.
// Others (unknown markers, bytes between segments, an odd JFIF version) leave it intact.
bool IsDamage(int message) {
    switch (message) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION: return true;
        default: return false;
    }
}

[[noreturn]] void Leave(j_common_ptr codec) {
    std::longjmp(reinterpret_cast<JpegErrors*>(codec->err)->jump, 1);
}

// A negative level is a warning; the others are traces.
constexpr int kWarningLevel = -1;

void Emit(j_common_ptr codec, int level) {
    if (level == kWarningLevel && IsDamage(codec->err->msg_code)) Leave(codec);
}

void Output(j_common_ptr /*codec*/) {}

}  // namespace

jpeg_error_mgr* SilentJpegErrors(JpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = Leave;
    manager->emit_message = Emit;
    manager->output_message = Output;
    return manager;
}

}  // namespace imaging::detail
