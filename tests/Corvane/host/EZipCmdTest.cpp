/*
 * Checks the command object that fills the zip library's plain C structure, answers the library's
 * callback and runs the call. The first tests look at fields and messages without loading
 * dzip32.dll; the later ones run it on scratch files. One flag, ctrlHeld, replaces the keyboard
 * for the whole program and is read when a command is built. Two suites, InAGermanMachine and
 * InAnArchiverFreeMachine, expect another language and an absent library, so they cannot pass in
 * the same surroundings as the rest.
 */
#include "Corvane/host/EZipCmd.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Folder.h"
#include "platform/Module.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

// Read by the replacement below, and false unless a CtrlKey is alive.
bool ctrlHeld = false;

}  // namespace

// The linker's wrap option sends calls of platform::IsCtrlKeyHeld() here. The name must repeat the
// mangled one exactly, and it stands outside the unnamed namespace because the linker has to see
// it.
extern "C" bool __wrap__ZN8platform13IsCtrlKeyHeldEv() {
    return ctrlHeld;
}

namespace {

constexpr char kLibrary[] = "dzip32.dll";

// Holds the key down for its own scope, even when an assertion leaves the test early. The
// destructor sets false rather than the former value, so two of them must not be nested.
class CtrlKey {
public:
    CtrlKey() { ctrlHeld = true; }
    CtrlKey(const CtrlKey&) = delete;
    CtrlKey& operator=(const CtrlKey&) = delete;
    ~CtrlKey() { ctrlHeld = false; }
};

// The item list separates its paths with spaces, so each path is quoted.
std::string Quoted(const std::string& path) {
    return '"' + path + '"';
}

// The buffer starts as "untouched" so that a message left unanswered can be told from one answered
// with an empty text, as id 106 is.
std::string Answer(EZipCmd& command, int32_t kind, int32_t id, int32_t* answered) {
    std::array<char, kZipTextBufferSize> buffer{};
    std::strcpy(buffer.data(), "untouched");
    *answered = command.OnMessage(kind, 0, id, 0, buffer.data(), buffer.size());
    return buffer.data();
}

TEST(ZipCmd, ItIsFilledForOneAddOfItsOwnCopies) {
    std::string zipFile = "C:\\out\\shop.zip";
    std::string items = R"("C:\a.jpg" "C:\b.jpg")";
    EZipCmd command(zipFile.c_str(), items.c_str());
    // Changes the caller's strings after construction: the fields would show an X if they pointed
    // to them instead of to copies. Index 1 is the C, since index 0 is a quote.
    zipFile[0] = items[1] = 'X';

    EXPECT_STREQ(command.lpszZIPFile, "C:\\out\\shop.zip");
    EXPECT_STREQ(command.lpszItemList, R"("C:\a.jpg" "C:\b.jpg")");
    EXPECT_STREQ(command.lpszTempPath, platform::TempFolder().c_str());
    EXPECT_EQ(command.lpMessageDisplay, &EZipCmd::MessageCallback);
    EXPECT_EQ(command.lpMessageDisplayData, &command);

    // Every other field is 0.
    ZIPCMDSTRUCT rest = command;
    const struct {
        int64_t actual;
        int64_t expected;
    } fields[] = {
        {rest.size, kZipCmdStructSize}, {rest.Function, static_cast<int32_t>(ZipFunction::Add)},
        {rest.compFactor, 9},           {rest.quietFlag, 1},
        {rest.pathForTempFlag, 1},      {rest.wZipSubOptions, 1},
        {rest.diagnosticFlag, 0},
    };
    for (const auto& [actual, expected] : fields) EXPECT_EQ(actual, expected);
    // Clears the fields known to be set, in the copy alone, so that the comparison below can cover
    // the whole structure. A newly filled field must be added here, or that comparison fails.
    rest.size = rest.Function = rest.compFactor = rest.quietFlag = rest.pathForTempFlag = 0;
    rest.wZipSubOptions = 0;
    rest.lpszZIPFile = rest.lpszItemList = rest.lpszTempPath = nullptr;
    rest.lpMessageDisplay = nullptr;
    rest.lpMessageDisplayData = nullptr;
    const std::array<std::byte, sizeof rest> zero{};
    EXPECT_EQ(std::memcmp(&rest, zero.data(), sizeof rest), 0);
}

TEST(ZipCmd, ResetKeepsOnlyTheCallbackAndTheTemporaryFolder) {
    EZipCmd command("a.zip", "\"b\"");
    command.recurseFlag = 1;
    command.wMultiVolControl = kMultiVolumeEnabled;
    command.Reset();
    EXPECT_EQ(command.size, kZipCmdStructSize);
    // Function goes back to 0, unlike after construction, and the file and items are null, so a
    // command that was reset must be filled again.
    EXPECT_EQ(command.Function, 0);
    EXPECT_EQ(command.lpszZIPFile, nullptr);
    EXPECT_EQ(command.lpszItemList, nullptr);
    EXPECT_EQ(command.recurseFlag, 0);
    EXPECT_EQ(command.wMultiVolControl, 0);
    EXPECT_EQ(command.pathForTempFlag, 1);
    EXPECT_EQ(command.lpMessageDisplayData, &command);
    EXPECT_STREQ(command.lpszTempPath, platform::TempFolder().c_str());
}

TEST(ZipCmd, HoldingCtrlSetsTheDiagnosticFlag) {
    EXPECT_EQ(EZipCmd("a.zip", "\"b\"").diagnosticFlag, 0);
    // The first object was built before this one, the second while it lives: the key's state is
    // taken at construction.
    const CtrlKey held;
    EXPECT_EQ(EZipCmd("a.zip", "\"b\"").diagnosticFlag, 1);
}

TEST(ZipCmd, ItAnswersTheLibrarysTextsByTheirIds) {
    EZipCmd command("a.zip", "\"b\"");
    // Ids 706 and 708 sit on either side of a known one and must stay unanswered. The last row has
    // a known id but another kind, which must be refused as well.
    const struct {
        int32_t kind;
        int32_t id;
        int32_t answered;
        std::string text;
    } cases[] = {
        {kZipAskText, 104, 1, "DynaZIP - Alerte"},
        {kZipAskText, 107, 1, "DynaZIP - Erreur"},
        {kZipAskText, 138, 1, "fichier zip vide"},
        {kZipAskText, 106, 1, ""},  // 14827, a text that this library has no use for.
        {kZipAskText, 108, 1, "\\DYNAZIP.LOG"},
        {kZipAskText, 160, 1, u"Réponse ZIP:"_ansi},
        {kZipAskText, 193, 1, "Function:  %d \r\n"},
        {kZipAskText, 230, 1, "wMultiVolControl: %#04x \r\n"},
        {kZipAskText, 238, 1, "lMemBlockSize: %ld \r\n"},
        {kZipAskText, 707, 1, "%s [Memory to Memory]"},
        {kZipAskText, 131, 0, "untouched"},
        {kZipAskText, 706, 0, "untouched"},
        {kZipAskText, 708, 0, "untouched"},
        {kZipAskText, 100, 0, "untouched"},
        {kZipAskText - 1, 108, 0, "untouched"},
    };
    for (const auto& test : cases) {
        int32_t answered = -1;
        EXPECT_EQ(Answer(command, test.kind, test.id, &answered), test.text) << test.id;
        EXPECT_EQ(answered, test.answered) << test.id;
    }
}

TEST(ZipCmd, TheCallbackPassesEverythingToTheObject) {
    // The five numbers all differ, so swapped arguments would show, and the 7 proves that the
    // object's answer returns to the library. The call goes through the structure's own pointers,
    // as the library's does.
    struct Recording : EZipCmd {
        Recording() : EZipCmd("a.zip", "\"b\"") {}
        int32_t OnMessage(int32_t kind, uint32_t flags, int32_t id, uint32_t parameter,
                          char* buffer, uint32_t size) override {
            seen = {kind, static_cast<int32_t>(flags), id, static_cast<int32_t>(parameter),
                    static_cast<int32_t>(size)};
            seenBuffer = buffer;
            return 7;
        }
        std::vector<int32_t> seen;
        char* seenBuffer = nullptr;
    } command;
    char buffer[4];
    EXPECT_EQ(command.lpMessageDisplay(1, 2, 3, 4, buffer, 5, command.lpMessageDisplayData), 7);
    EXPECT_EQ(command.seen, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(command.seenBuffer, buffer);
}

TEST(ZipCmd, ErrorTextsComeFromTheStringTables) {
    // Codes need not be positive: -1 and 0 both report the missing library, while -2 shares the
    // multi-volume text with 21 and 22. The text for 9 stands alone, without the usual first line.
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {-1,
         u"La bibliothèque dzip32.dll n'a pas été trouvée !\nImpossible de compresser un "
         u"fichier !"_ansi},
        {0,
         u"La bibliothèque dzip32.dll n'a pas été trouvée !\nImpossible de compresser un "
         u"fichier !"_ansi},
        {1, u"Erreur lors de la compression !\nOccupé, impossible d'entrer maintenant !"_ansi},
        {9, u"L'application a abandonné l'opération !"_ansi},
        {18,
         u"Erreur lors de la compression !\nFichier non trouvé ou permission d'accès en "
         u"lecture refusée !"_ansi},
        {21,
         u"Erreur lors de la compression !\nUtilisation incorrecte d'une archive "
         u"multi-volume !"_ansi},
        {22,
         u"Erreur lors de la compression !\nUtilisation incorrecte d'une archive "
         u"multi-volume !"_ansi},
        {-2,
         u"Erreur lors de la compression !\nUtilisation incorrecte d'une archive "
         u"multi-volume !"_ansi},
    };
    for (const auto& [code, text] : cases) EXPECT_STREQ(EZipCmd::GetErrorText(code), text) << code;
}

TEST(InAGermanMachine, ZipErrorTextsAreGerman) {
    EXPECT_STREQ(EZipCmd::GetErrorText(14),
                 u"Fehler beim Komprimieren!\nFehler beim Schreiben in das Archiv, der "
                 u"Datenträger ist möglicherweise voll!"_ansi);
}

// The archive is left in the current folder, for unzip and Python's zipfile to check.
TEST(ZipCmd, RunAddsThroughTheLibraryLoadedForTheCallAlone) {
    const support::ScratchFolder folder;
    const std::string picture = folder.AddFile("picture.jpg", std::string(5'000, 'p'));
    const std::string document = folder.AddFile("data.xml", "<catalogue/>");
    constexpr char kArchive[] = "EZipCmd.zip";
    // An archive left by an earlier run could hold entries that this run did not add.
    std::remove(kArchive);

    EXPECT_EQ(EZipCmd(kArchive, Quoted(picture).c_str()).Run(), 0);
    // Run loaded the library itself, so it must also have freed it.
    EXPECT_EQ(platform::FindModule(kLibrary), nullptr);

    // With this hold the library outlasts each Run, until FreeZipLibrary lets it go.
    ASSERT_TRUE(LoadZipLibrary());
    EXPECT_EQ(EZipCmd(kArchive, (Quoted(document) + " " + Quoted(picture)).c_str()).Run(), 0);
    EXPECT_NE(platform::FindModule(kLibrary), nullptr);
    EXPECT_EQ(EZipCmd(kArchive, Quoted(folder.PathOf("absent.jpg")).c_str()).Run(),
              static_cast<int32_t>(ZipResult::FileNotFound));
    FreeZipLibrary();
    EXPECT_EQ(platform::FindModule(kLibrary), nullptr);

    // The size is set again for the call, and a spanning archive has no temporary folder for
    // that call alone.
    EZipCmd resized(kArchive, Quoted(picture).c_str());
    resized.size = 0;
    EXPECT_EQ(resized.Run(), 0);
    EXPECT_EQ(resized.size, kZipCmdStructSize);
    EZipCmd spanning(kArchive, Quoted(picture).c_str());
    spanning.wMultiVolControl = kMultiVolumeEnabled;
    EXPECT_EQ(spanning.Run(), static_cast<int32_t>(ZipResult::BadMultiVolumeParameters));
    // The flag is dropped for the call and must be back at 1 afterwards, even though the call
    // failed.
    EXPECT_EQ(spanning.pathForTempFlag, 1);

    // One line for each expected entry: name, size in decimal and CRC-32 in hexadecimal, separated
    // by tabs. Names have no folder, since entries are expected under the bare file name.
    std::ofstream expect("EZipCmd.expect", std::ios::binary);
    for (const auto& [name, content] : {std::pair{"picture.jpg", std::string(5'000, 'p')},
                                        {"data.xml", std::string("<catalogue/>")}}) {
        // The stream keeps its number base, so it is set back to decimal; otherwise the next size,
        // 12, would be written as c.
        expect << "entry\t" << name << '\t' << content.size() << '\t' << std::hex
               << crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size())
               << std::dec << '\n';
    }
}

TEST(ZipCmd, WithCtrlHeldTheLibraryWritesItsLog) {
    const support::ScratchFolder folder;
    const std::string picture = folder.AddFile("picture.jpg", "p");
    // Must come before the command, whose constructor reads the key.
    const CtrlKey held;
    EZipCmd command(folder.PathOf("log.zip").c_str(), Quoted(picture).c_str());
    // The command only stores the pointer, so this string has to live until Run returns. It moves
    // the log into the scratch folder, where it can be read and is removed with the rest.
    std::string temp = folder.PathOf("");
    command.lpszTempPath = temp.data();

    ASSERT_EQ(command.Run(), 0);
    const std::string log = folder.Read("DYNAZIP.LOG");
    EXPECT_TRUE(log.starts_with("--- DynaZIP ZIP Diagnostic Log - ")) << log;
    // These are the formats that OnMessage hands out, filled in: "Function:  %d" becomes
    // "Function:  4". The line breaks on both sides make sure that a whole line matches.
    for (const char* line :
         {"\r\nFunction:  4 \r\n", "\r\ncompFactor: 9 \r\n", "\r\nquietFlag: 1 \r\n",
          "\r\nwZipSubOptions: 0x01 \r\n", "\r\nlMemBlockSize: 0 \r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST(InAnArchiverFreeMachine, RunFindsNoLibrary) {
    EXPECT_FALSE(LoadZipLibrary());
    // Without the library, Run returns its own code instead of one from the library.
    EXPECT_EQ(EZipCmd("a.zip", "\"b\"").Run(), EZipCmd::kLibraryMissing);
}

}  // namespace
