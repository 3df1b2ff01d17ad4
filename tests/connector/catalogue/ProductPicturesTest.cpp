// A product's pictures travel in the archive beside the document that names them.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "RecordFixtures.h"
#include "connector/catalogue/CMibProduct.h"
#include "connector/catalogue/CMibZipDataOStream.h"
#include "connector/pictures/CMibImage.h"
#include "inet/streams/Charset.h"
#include "support/Scratch.h"
#include "support/Texts.h"
#include "xml/EXMLGenElement.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A GIF of one pixel whose colour is grey `level`.
std::string Gif(uint8_t level) {
    const unsigned char bytes[] = {
        'G',   'I',   'F',   '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2 colours
        level, level, level, 0,   0,   0,                            // the colours
        0x2C,  0,     0,     0,   0,   1,   0, 1, 0, 0, 2,    2, 0x44,
        0x01,  0,     0x3B};  // the pixel, the end
    // The length is passed along because the bytes contain zeros, at which a C string would end.
    return {reinterpret_cast<const char*>(bytes), sizeof(bytes)};
}

// A path of the library as the system takes it.
std::string SystemPath(const Chaine& path) {
    std::string name(path.View());
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Every entry of an archive and its bytes.
std::map<std::string, std::string> ReadArchive(const Chaine& path) {
    // An archive that cannot be opened gives an empty map, which then fails the comparison of
    // names.
    std::map<std::string, std::string> entries;
    unzFile archive = unzOpen64(SystemPath(path).c_str());
    if (archive == nullptr) return entries;
    for (int at = unzGoToFirstFile(archive); at == UNZ_OK; at = unzGoToNextFile(archive)) {
        char entry[256] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, entry, sizeof(entry), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK) {
            break;
        }
        std::string content(info.uncompressed_size, '\0');
        const int read = unzReadCurrentFile(archive, content.data(), content.size());
        unzCloseCurrentFile(archive);
        // Cut to the bytes actually read, so a short entry differs from the expected picture.
        if (read >= 0) entries[entry] = content.substr(0, read);
    }
    unzClose(archive);
    return entries;
}

// The map keeps its keys sorted, so the names come in alphabetical order and not in the order in
// which they were packed.
std::vector<std::string> Names(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names.push_back(entry.first);
    return names;
}

// The table takes over the image and gives a handle, 0 if it has none to give. The tests return
// every handle with CMibImageTable::Take, since the table outlives them.
NMAImageHandle Prepare(const std::string& path, uint32_t flags) {
    return CMibImageTable::Add(
        std::make_unique<CMibImage>(Chaine(path.c_str()), CSize{100, 100}, flags));
}

// Only the two picture bits are set in the mask, so a product's element holds its sku and at most
// two picture names.
NMAProduct ProductWith(const char* sku, NMAImageHandle big, NMAImageHandle small) {
    NMAProduct record = records::Zeroed<NMAProduct>(
        records::Bits({NMA_PRODUCT_IMAGE_BIG, NMA_PRODUCT_IMAGE_SMALL}));
    records::Copy(record.sku, sku);
    record.imageBig = big;
    record.imageSmall = small;
    return record;
}

// Covers a name used twice, a picture shared by two products, a picture whose file became empty,
// an unknown handle and a picture named like the document. The grey level differs from file to
// file, so the bytes of an entry tell which picture it holds.
TEST(ProductPictures, EachNamesTheArchiveEntryThatHoldsThatVeryPicture) {
    const support::ScratchFolder folder;
    // Two pictures of one file name; the second one the library may delete, so it goes at once.
    const std::string front = folder.AddFile("a/front.gif", Gif(0x11));
    const std::string otherFront = folder.AddFile("b/front.gif", Gif(0x22));
    const std::string emptied = folder.AddFile("c/emptied.gif", Gif(0x33));
    // A picture may even be named as the document is.
    const std::string data = folder.AddFile("d/data.xml", Gif(0x44));
    const NMAImageHandle big = Prepare(front, 0);
    const NMAImageHandle small = Prepare(otherFront, NMA_IMAGE_DELETE_KEPT_SOURCE);
    const NMAImageHandle empty = Prepare(emptied, 0);
    const NMAImageHandle named = Prepare(data, 0);
    for (const NMAImageHandle handle : {big, small, empty, named}) ASSERT_NE(handle, 0U);
    // Written again without the picture, after the handle was made: the handle remains valid, but
    // there is nothing left to pack when the product asks for the file.
    folder.AddFile("c/emptied.gif");

    // Must differ from every handle that Prepare returned, as it stands for a picture the table
    // does not know.
    const NMAImageHandle unknown = 0x7FFFFFFF;
    const NMAProduct records[] = {ProductWith("P1", big, small), ProductWith("P2", big, empty),
                                  ProductWith("P3", unknown, named)};
    CMibProduct both(&records[0], NMA_COMMAND_ADD_OR_UPDATE);
    CMibProduct again(&records[1], NMA_COMMAND_ADD_OR_UPDATE);
    CMibProduct unknownAndData(&records[2], NMA_COMMAND_ADD_OR_UPDATE);
    EXPECT_THAT(Items(both.GetAttachedFiles()),
                ElementsAre(Chaine(folder.PathOf("a/front.gif").c_str()),
                            Chaine(folder.PathOf("b/front.gif").c_str())));
    // P2 keeps the big picture and drops the emptied one; P3 drops the unknown handle and keeps
    // data.xml.
    EXPECT_EQ(Items(again.GetAttachedFiles()).size(), 1U);
    EXPECT_EQ(Items(unknownAndData.GetAttachedFiles()).size(), 1U);

    Chaine zipPath;
    {
        // The archive has to outlast the stream, as it is read after this block; the test deletes
        // it itself.
        CMibZipDataOStream stream("records", /*keepArchive=*/true);
        zipPath = stream.GetZipPath();
        EXMLDoc document("catalogue", &stream);
        EXMLGenElement* list = document.AddChild("products");
        both.Write(list);
        // The picture that may be deleted is packed during the write, while front.gif waits for
        // the end. It is already called front_2.gif, because the big picture took the plain name
        // first.
        EXPECT_THAT(Names(ReadArchive(zipPath)), ElementsAre("front_2.gif"));
        again.Write(list);
        unknownAndData.Write(list);
        // The closing tags have to be in the document before Finish packs it as data.xml.
        document.Close();
        stream.Finish();
    }

    const std::map<std::string, std::string> entries = ReadArchive(zipPath);
    // Deleted before the first check on the contents, so that a failing ASSERT does not leave it
    // behind.
    std::remove(SystemPath(zipPath).c_str());
    // front.gif is there once although P1 and P2 both use it, the emptied picture has no entry,
    // and data.xml belongs to the document, so the picture of that name moved to data_2.xml.
    ASSERT_THAT(Names(entries), ElementsAre("data.xml", "data_2.xml", "front.gif", "front_2.gif"));
    EXPECT_EQ(entries.at("front.gif"), Gif(0x11));
    EXPECT_EQ(entries.at("front_2.gif"), Gif(0x22));
    EXPECT_EQ(entries.at("data_2.xml"), Gif(0x44));
    const std::string& document = entries.at("data.xml");
    // A picture that was not packed leaves no element at all: P2 has no imagesmall and P3 no
    // imagebig.
    EXPECT_THAT(document, HasSubstr("\t\t<product command=\"0\" sku=\"P1\">\r\n"
                                    "\t\t\t<imagebig>front.gif</imagebig>\r\n"
                                    "\t\t\t<imagesmall>front_2.gif</imagesmall>\r\n"
                                    "\t\t</product>\r\n"
                                    "\t\t<product command=\"0\" sku=\"P2\">\r\n"
                                    "\t\t\t<imagebig>front.gif</imagebig>\r\n"
                                    "\t\t</product>\r\n"
                                    "\t\t<product command=\"0\" sku=\"P3\">\r\n"
                                    "\t\t\t<imagesmall>data_2.xml</imagesmall>\r\n"
                                    "\t\t</product>\r\n"));

    for (const NMAImageHandle handle : {big, small, empty, named}) CMibImageTable::Take(handle);
}

TEST(ProductPictures, OutsideTheArchiveAPictureIsNamedByItsFile) {
    const support::ScratchFolder folder;
    const NMAImageHandle big = Prepare(folder.AddFile("a/front.gif", Gif(0x11)), 0);
    ASSERT_NE(big, 0U);
    // The same handle serves as both pictures, so both elements must carry the same name.
    const NMAProduct record = ProductWith("P1", big, big);
    CMibProduct product(&record, NMA_COMMAND_ADD_OR_UPDATE);
    // Without an archive there are no entry names to keep apart: the file's own name is written,
    // without its folder "a/" and without a number.
    EXPECT_EQ(
        records::Written(product, CodeOf(Charset::Utf8)),
        records::Element("<product command=\"0\" sku=\"P1\">",
                         {"<imagebig>front.gif</imagebig>", "<imagesmall>front.gif</imagesmall>"},
                         "</product>"));
    CMibImageTable::Take(big);
}

}  // namespace
