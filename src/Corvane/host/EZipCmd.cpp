/*
 * Fills in the archiver's command structure, calls its entry point and supplies the texts it asks
 * for while it runs. The constructor prepares the fields, Run makes sure that the library is
 * loaded and passes the object itself as the structure, and the library calls back through
 * MessageCallback into OnMessage, which looks in two tables. All loading goes through one handle
 * for the process, without a count of its users. Whoever loads the library must therefore remember
 * having done so and be the one to free it, as Run and EZipLibraryHold do.
 */
#include "Corvane/host/EZipCmd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "Corvane/text/Chaine.h"
#include "messages/Message.h"
#include "platform/CodePage.h"
#include "platform/Folder.h"
#include "platform/Module.h"
#include "platform/User.h"

namespace {

constexpr char kLibraryName[] = "dzip32.dll";
constexpr char kEntryName[] = "dzip";
// At most this many characters go into the library's buffer, then a NUL.
constexpr size_t kTextRoom = kZipTextBufferSize - 1;
// The string loader's room, which counts the NUL.
constexpr size_t kLoadedRoom = kZipTextBufferSize - 1;

// The one handle behind every load, unload and lookup; whether it is empty is the only record of
// the library being loaded.
platform::Library& ZipLibrary() {
    static platform::Library library;
    return library;
}

// Runs of consecutive ids whose texts are consecutive messages.
struct MappedRange {
    int32_t first;
    // Inclusive, so a single id has first equal to last.
    int32_t last;
    uint32_t firstMessage;
};

// Id 318 lies in the range from 315, so its message is 14933 + 3 = 14936. Ids in the gaps, such as
// 314 and 321, have fixed texts or no answer; a new range must not overlap another, since the
// first match wins.
constexpr std::array kMappedRanges{
    MappedRange{101, 107, 14822}, MappedRange{132, 132, 14830}, MappedRange{135, 140, 14831},
    MappedRange{142, 143, 14837}, MappedRange{145, 146, 14839}, MappedRange{148, 152, 14841},
    MappedRange{154, 159, 14846}, MappedRange{256, 277, 14900}, MappedRange{304, 313, 14922},
    MappedRange{315, 320, 14933}, MappedRange{322, 334, 14940}, MappedRange{380, 380, 14953},
    MappedRange{390, 395, 14954}, MappedRange{400, 402, 14960}, MappedRange{512, 520, 14963},
    MappedRange{600, 606, 14972}, MappedRange{700, 700, 14979},
};

// The text is handed over as it stands: its % conversions are not filled in on this side.
struct FixedText {
    int32_t id;
    const char* text;
};

// The log's lines describe the command's fields in their order, each with the conversion that
// suits its value.
const std::array kFixedTexts{
    FixedText{108, "\\DYNAZIP.LOG"},
    FixedText{160, u"Réponse ZIP:"_ansi},
    FixedText{192, "--- DynaZIP ZIP Diagnostic Log - %s ---\r\n"},
    FixedText{193, "Function:  %d \r\n"},
    FixedText{194, "lpszZIPFile: %#08lx \r\n"},
    FixedText{195, "lpszItemList: %#08lx \r\n"},
    FixedText{196, "lpMajorStatus: %#08lx \r\n"},
    FixedText{197, "lpMajorUserData: %#08lx \r\n"},
    FixedText{198, "lpMinorStatus: %#08lx \r\n"},
    FixedText{199, "lpMinorUserData: %#08lx \r\n"},
    FixedText{200, "dosifyFlag: %d \r\n"},
    FixedText{201, "recurseFlag: %d \r\n"},
    FixedText{202, "compFactor: %d \r\n"},
    FixedText{203, "quietFlag: %d \r\n"},
    FixedText{204, "pathForTempFlag: %d \r\n"},
    FixedText{205, "lpszTempPath: %#08lx \r\n"},
    FixedText{206, "fixFlag: %d \r\n"},
    FixedText{207, "fixHarderFlag: %d \r\n"},
    FixedText{208, "includeVolumeFlag: %d \r\n"},
    FixedText{209, "deleteOriginalFlag: %d \r\n"},
    FixedText{210, "growExistingFlag: %d \r\n"},
    FixedText{211, "noDirectoryNamesFlag: %d \r\n"},
    FixedText{212, "convertLFtoCRLFFlag: %d \r\n"},
    FixedText{213, "addCommentFlag: %d \r\n"},
    FixedText{214, "lpszComment: %#08lx \r\n"},
    FixedText{215, "afterDateFlag: %d \r\n"},
    FixedText{216, "lpszDate: %#08lx \r\n"},
    FixedText{217, "oldAsLatestFlag: %d \r\n"},
    FixedText{218, "includeOnlyFollowingFlag: %d \r\n"},
    FixedText{219, "lpszIncludeFollowing: %#08lx \r\n"},
    FixedText{220, "excludeFollowingFlag: %d \r\n"},
    FixedText{221, "lpszExludeFollowing: %#08lx \r\n"},
    FixedText{222, "noDirectoryEntriesFlag: %d \r\n"},
    FixedText{223, "includeSysHiddenFlag: %d \r\n"},
    FixedText{224, "dontCompressTheseSuffixesFlag: %d \r\n"},
    FixedText{225, "lpszStoreSuffixes: %#08lx \r\n"},
    FixedText{226, "encryptFlag: %d \r\n"},
    FixedText{227, "lpszEncryptCode: %#08lx \r\n"},
    FixedText{228, "lpMessageDisplay: %#08lx \r\n"},
    FixedText{229, "lpMessageDisplayData: %#08lx \r\n"},
    FixedText{230, "wMultiVolControl: %#04x \r\n"},
    FixedText{231, "wZipSubOptions: %#04x \r\n"},
    FixedText{232, "lResv1: %ld \r\n"},
    FixedText{233, "lResv2: %ld \r\n"},
    FixedText{234, "lpszExtProgTitle: %#08lx \r\n"},
    FixedText{235, "lpRenameProc: %#08lx \r\n"},
    FixedText{236, "lpRenameUserData: %#08lx \r\n"},
    FixedText{237, "lpMemBlock: %#08lx \r\n"},
    FixedText{238, "lMemBlockSize: %ld \r\n"},
    FixedText{314, "local flags = 0x%04x, central = 0x%04x:"},
    FixedText{321, "local extra (%d bytes) != central extra (%d bytes):"},
    FixedText{701, "\\DZIPLOG.TXT"},
    FixedText{702, "--- DynaZIP ZIP Log - %s ---"},
    FixedText{703, "%s [Added]"},
    FixedText{704, "%s [Deleted]"},
    FixedText{705, "%s [Memory]"},
    FixedText{707, "%s [Memory to Memory]"},
};

constexpr int32_t kFirstAnswered = 101;
constexpr int32_t kLastAnswered = 707;
constexpr int32_t kLastErrorCode = static_cast<int32_t>(ZipResult::BadMultiVolumeUse);

std::unique_ptr<char[]> Copy(const char* text) {
    const std::string_view view = text ? text : "";
    // make_unique zeroes the array, so the extra byte is already the closing NUL. A null text
    // becomes an empty one.
    auto copy = std::make_unique<char[]>(view.size() + 1);
    std::ranges::copy(view, copy.get());
    return copy;
}

// Up to `room` characters, then a NUL.
void CopyInto(char* buffer, std::string_view text, size_t room) {
    // The buffer needs room + 1 bytes, since the NUL comes after the text even when that is cut.
    const size_t count = std::min(text.size(), room);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

}  // namespace

EZipCmd::EZipCmd(const char* zipFile, const char* itemList) : ZIPCMDSTRUCT(), tempPath_() {
    // Reset has to come first: it zeroes the structure and frees the copies, and would undo
    // whatever was set before it.
    Reset();
    zipFile_ = Copy(zipFile);
    itemList_ = Copy(itemList);
    Function = static_cast<int32_t>(ZipFunction::Add);
    // The structure holds bare pointers into the two copies, which must live, unchanged in place,
    // as long as the library may read them.
    lpszZIPFile = zipFile_.get();
    lpszItemList = itemList_.get();
    compFactor = kBestCompression;
    quietFlag = 1;
    diagnosticFlag = platform::IsCtrlKeyHeld() ? 1 : 0;
    wZipSubOptions = 1;
}

EZipCmd::~EZipCmd() = default;

void EZipCmd::Reset() {
    // Assigns the base part alone, so the members of EZipCmd are untouched. This also drops the
    // pointers to the copies before those are freed below.
    static_cast<ZIPCMDSTRUCT&>(*this) = ZIPCMDSTRUCT();
    size = kZipCmdStructSize;
    lpMessageDisplay = &EZipCmd::MessageCallback;
    // The callback is static and finds its object through lpMessageDisplayData. It casts that
    // pointer straight back to EZipCmd, so an EZipCmd pointer is what must be stored.
    lpMessageDisplayData = this;
    pathForTempFlag = 1;
    // As the system fills it: a folder that does not fit leaves it empty.
    const std::string folder = platform::TempFolder();
    // 260 characters still fit with their NUL; 261 give an empty path, because a shortened one
    // would name another folder.
    CopyInto(tempPath_, folder.size() < kTempPathSize ? folder : std::string(), kTempPathSize - 1);
    lpszTempPath = tempPath_;
    zipFile_.reset();
    itemList_.reset();
}

int32_t EZipCmd::Run() {
    // Must be asked before LoadZipLibrary, after which a library loaded earlier can no longer be
    // told from one loaded here.
    const bool loadedHere = !ZipLibrary();
    if (!LoadZipLibrary()) return kLibraryMissing;
    auto* entry =
        reinterpret_cast<ZipEntryPoint*>(platform::FindExport(ZipLibrary().Get(), kEntryName));
    if (!entry) {
        if (loadedHere) FreeZipLibrary();
        return kLibraryMissing;
    }

    const int32_t keptPathForTemp = pathForTempFlag;
    // The fields are public and may have changed since Reset, so the size is set again for each
    // run.
    size = kZipCmdStructSize;
    // A multi-volume run goes without the temporary path flag. The caller's value is put back
    // after the call, so the command keeps its own setting.
    if ((wMultiVolControl & kMultiVolumeEnabled) != 0) pathForTempFlag = 0;
    const int32_t result = entry(this);
    // entry points into the library, so unloading has to wait until the call has returned.
    if (loadedHere) FreeZipLibrary();
    pathForTempFlag = keptPathForTemp;
    return result;
}

int32_t EZipCmd::OnMessage(int32_t kind, uint32_t /*flags*/, int32_t id, uint32_t /*parameter*/,
                           char* buffer, uint32_t /*size*/) {
    // The bounds only spare a search: an id within them may still be in neither table, as 706 is,
    // and then also gets 0.
    if (kind != kZipAskText || id < kFirstAnswered || id > kLastAnswered) return 0;
    const auto* fixed = std::ranges::find(kFixedTexts, id, &FixedText::id);
    if (fixed != kFixedTexts.end()) {
        CopyInto(buffer, fixed->text, kTextRoom);
        return 1;
    }
    const auto* range = std::ranges::find_if(
        kMappedRanges, [id](const MappedRange& r) { return id >= r.first && id <= r.last; });
    if (range == kMappedRanges.end()) return 0;
    Chaine text;
    text.LoadString(static_cast<Message>(range->firstMessage + (id - range->first)),
                    GetResourceModule());
    // kLoadedRoom counts the NUL, so a loaded text may be one character shorter than a fixed one.
    CopyInto(buffer, text.View(), kLoadedRoom - 1);
    return 1;
}

int EZipCmd::MessageCallback(int32_t kind, uint32_t flags, int32_t id, uint32_t parameter,
                             char* buffer, uint32_t size, void* userData) {
    // OnMessage is virtual, so a derived class can answer in its own way without changing the
    // callback.
    return static_cast<EZipCmd*>(userData)->OnMessage(kind, flags, id, parameter, buffer, size);
}

const char* EZipCmd::GetErrorText(int32_t code) {
    static Chaine text;
    if (code == kLibraryMissing || (code >= 1 && code <= kLastErrorCode)) {
        // Messages must follow ZipLibraryMissing in the order of the result codes: -1 takes that
        // message itself, and code 3 the third after it. Success, 0, has none and loads nothing.
        const auto first = static_cast<uint32_t>(Message::ZipLibraryMissing);
        text.LoadString(static_cast<Message>(code == kLibraryMissing ? first : first + code));
    }
    return text.c_str();
}

bool LoadZipLibrary() {
    // A failed load leaves the handle empty, so the next call tries again.
    if (!ZipLibrary()) ZipLibrary() = platform::Library::Load(kLibraryName);
    return static_cast<bool>(ZipLibrary());
}

void FreeZipLibrary() {
    // One call ends the hold however many times LoadZipLibrary succeeded, so code that found the
    // library loaded must not call this.
    ZipLibrary() = platform::Library();
}

EZipLibraryHold::EZipLibraryHold() noexcept {
    try {
        // Loading is tried only when the handle is empty, so an inner hold records false and
        // leaves the library to the outer one, which has to live longer.
        loadedHere_ = !ZipLibrary() && LoadZipLibrary();
    } catch (const std::bad_alloc&) {
        // Only a saving is lost: each run loads the library for itself again.
        loadedHere_ = false;
    }
}

EZipLibraryHold::~EZipLibraryHold() {
    if (loadedHere_) FreeZipLibrary();
}
