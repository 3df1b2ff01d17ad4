#include <chrono>
#include <thread>

#include "Corvane/host/EIniFile.h"
#include "support/Scratch.h"
#include "support/Texts.h"

using testing::ElementsAre;

namespace {

using Mode = EIniFile::Mode;

class IniFileTest : public testing::Test {
protected:
    // The file's path, with `content` in it.
    Chaine Write(const std::string& content) { return Chaine(scratch_.AddFile(kName, content)); }
    std::string Read() const { return scratch_.Read(kName); }
    Chaine PathOf() const { return Chaine(scratch_.PathOf(kName)); }

    static constexpr char kName[] = "Paths.ini";
    support::ScratchFolder scratch_;
};

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase) {
    EIniFile ini;
    ini.SetFileName(Write("[paths]\r\nshare=D:\\Partage\r\n"));
    ASSERT_TRUE(ini.Load(Mode::ReadOnly));

    const auto* section = ini.sections.Lookup("Paths");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetValue("Share"), "D:\\Partage");
    EXPECT_EQ(section->GetValue("Common"), "");
    EXPECT_EQ(ini.sections.IndexOf("Missing"), kNotFound);
}

TEST_F(IniFileTest, AMissingFileIsEmptyReadOnlyAndCreatedWritable) {
    EIniFile ini;
    ini.SetFileName(PathOf());
    ASSERT_TRUE(ini.Load(Mode::ReadOnly));
    EXPECT_TRUE(ini.sections.IsEmpty());
    EXPECT_TRUE(ini.Close());
    EXPECT_FALSE(scratch_.Has(kName));

    ASSERT_TRUE(ini.Load(Mode::Writable));
    ini.GetSection("Paths").values.Set("Share", "X");
    ini.GetSection("Paths").keyOrder.Add("Share");
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Read(), "[Paths]\r\nShare=X\r\n");
}

TEST_F(IniFileTest, WritingBackKeepsTheOrderAndTheOpeningComments) {
    Write(
        "preamble line\n"
        "\n"
        " [not a header]\n"
        "[First]\n"
        ";opening comment\n"
        "  ; indented comment, dropped\n"
        "key = value\n"
        ";later comment, dropped\n"
        "\n"
        "  raw line\n"
        "KEY =last value wins\n"
        "[Empty]\n"
        "[Second]\r\n"
        "b=2\r\n"
        "a=1\r\n"
        "[first] trailing text\n"
        "more=again\n"
        "[]\n"
        "back in the preamble\n"
        "[Unclosed\n"
        "also preamble\n");
    EIniFile ini;
    ini.SetFileName(PathOf());
    ASSERT_TRUE(ini.Load(Mode::Writable));

    EXPECT_THAT(Items(ini.sectionOrder), ElementsAre("First", "Second"));
    const auto& first = ini.GetSection("FIRST");
    EXPECT_THAT(Items(first.comments), ElementsAre("opening comment"));
    EXPECT_THAT(Items(first.keyOrder), ElementsAre("key ", "more"));
    EXPECT_EQ(first.GetValue("KEY "), "last value wins");
    EXPECT_THAT(Items(first.rawLines), ElementsAre("raw line"));
    EXPECT_EQ(ini.sections.IndexOf("Empty"), kNotFound);

    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Read(),
              "preamble line\r\n"
              " [not a header]\r\n"
              "back in the preamble\r\n"
              "also preamble\r\n"
              "[First]\r\n"
              ";opening comment\r\n"
              "key =last value wins\r\n"
              "more=again\r\n"
              "raw line\r\n"
              "\r\n"
              "[Second]\r\n"
              "b=2\r\n"
              "a=1\r\n");
}

TEST_F(IniFileTest, BlanksAroundTheEqualsSignBelongToKeyAndValue) {
    Write("[S]\r\nkey = value\r\n");
    EIniFile ini;
    ini.SetFileName(PathOf());
    ASSERT_TRUE(ini.Load(Mode::Writable));
    EXPECT_EQ(ini.GetSection("S").GetValue("key "), " value");
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Read(), "[S]\r\nkey = value\r\n");
}

TEST_F(IniFileTest, ALoadedFileRefusesASecondLoadAndANewName) {
    EIniFile ini;
    ini.SetFileName(Write("[S]\r\nk=v\r\n"));
    ASSERT_TRUE(ini.Load(Mode::ReadOnly));
    ini.SetFileName(Chaine(scratch_.PathOf("other.ini")));
    EXPECT_FALSE(ini.Load(Mode::ReadOnly));

    EXPECT_EQ(ini.GetFileName(), PathOf());
    EXPECT_EQ(ini.GetSection("S").GetValue("k"), "v");
    EXPECT_TRUE(ini.Close());
    EXPECT_TRUE(ini.sections.IsEmpty());
    EXPECT_EQ(ini.GetFileName(), PathOf());
}

TEST_F(IniFileTest, TheDestructorWritesAWritableFileBack) {
    Write("[S]\n\nk=v\n");
    {
        EIniFile ini;
        ini.SetFileName(PathOf());
        ASSERT_TRUE(ini.Load(Mode::Writable));
        ini.GetSection("New").rawLines.Add("line");
    }
    EXPECT_EQ(Read(), "[S]\r\nk=v\r\n\r\n[New]\r\nline\r\n");
}

TEST_F(IniFileTest, ASectionThatTheCallerRemovedIsNotWrittenBack) {
    Write("[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n");
    EIniFile ini;
    ini.SetFileName(PathOf());
    ASSERT_TRUE(ini.Load(Mode::Writable));
    ini.sections.Remove(ini.sections.IndexOf("A"));
    ini.sections.Remove(ini.sections.IndexOf("C"));
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Read(), "[B]\r\nk=2\r\n");
}

TEST_F(IniFileTest, AReadOnlyLoadChangesNothing) {
    Write("[S]\n\nk=v\n");
    EIniFile ini;
    ini.SetFileName(PathOf());
    ASSERT_TRUE(ini.Load(Mode::ReadOnly));
    ini.GetSection("New").rawLines.Add("line");
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Read(), "[S]\n\nk=v\n");
}

TEST_F(IniFileTest, AFileHeldWritableKeepsOthersOutUntilItIsClosed) {
    EIniFile holder;
    holder.SetFileName(Write("[S]\r\nk=v\r\n"));
    ASSERT_TRUE(holder.Load(Mode::Writable));

    for (const Mode mode : {Mode::ReadOnly, Mode::Writable}) {
        EIniFile other;
        other.SetFileName(PathOf());
        EXPECT_FALSE(other.Load(mode));
        EXPECT_FALSE(other.IsLoaded());
    }

    // A reader that meets the holder tries again, and gets in once the holder is gone.
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.Close();
    });
    EIniFile reader;
    reader.SetFileName(PathOf());
    const bool loaded = reader.Load(Mode::ReadOnly);
    closer.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reader.GetSection("S").GetValue("k"), "v");
}

TEST_F(IniFileTest, AFileThatCannotBeOpenedLeavesTheObjectEmpty) {
    EIniFile ini;
    ini.SetFileName(Chaine(scratch_.AddFolder("folder.ini")));
    EXPECT_FALSE(ini.Load(Mode::ReadOnly));
    EXPECT_FALSE(ini.Load(Mode::Writable));
    EXPECT_FALSE(ini.IsLoaded());
}

}  // namespace
