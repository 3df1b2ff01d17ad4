// The output stream of the catalogue document, which packs the document and its pictures into the
// upload's archive.
#pragma once

#include <cstdint>
#include <optional>

#include "Corvane/host/EZipCmd.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"
#include "inet/EInetException.h"
#include "inet/streams/EInetFileOStream.h"

// The archiver failed: code kNoMessage, the archiver's text for its result.
class CMibZipException : public EInetStreamException {
public:
    explicit CMibZipException(int32_t result);
    int32_t GetResult() const { return result_; }

private:
    int32_t result_;
};

// Writes "data.xml" in the temporary folder; Close packs it, with the files handed over since,
// into the archive named by the site and the time, and deletes it.
//
// The archiver stores a file under its file name, so each file gets an entry name of its own
// (ReserveEntryName): two pictures of one file name never replace each other, nor "data.xml".
// A file whose entry name differs from its file name is packed from a copy under that name.
class CMibZipDataOStream : public EInetFileOStream {
public:
    // Flags of a file handed over.
    enum FileFlags : uint32_t {
        kPackNow = 1,
        kDeleteAfterPacking = 2,
    };

    // Creates the data file, others denied writing it (a second stream fails with the file
    // stream's error, leaving the first stream's file whole), and deletes a file at the archive's
    // path. Throws EInetFileStreamException.
    CMibZipDataOStream(const Chaine& siteName, bool keepArchive);
    CMibZipDataOStream(const CMibZipDataOStream&) = delete;
    CMibZipDataOStream& operator=(const CMibZipDataOStream&) = delete;
    // Finish (a failure ignored: call Finish first to see it), and the archive deleted unless it
    // is kept. The files not yet packed stay where they are, except the data file.
    ~CMibZipDataOStream() override;

    // The name under which `path` is stored: its file name, or, when another file holds that
    // name already (without regard to case), the first free of "stem_2.ext", "stem_3.ext"...
    // The same path (without regard to case) keeps the name it was given.
    Chaine ReserveEntryName(const Chaine& path);

    // Packs at once, in one archiver run, the files with kPackNow; the others wait for Close,
    // replacing a waiting entry of the same path. A file already packed is not packed again.
    // Throws CMibZipException, or EInetFileStreamException when a copy cannot be made.
    void AddFiles(const FDictionnaryNoCase<uint32_t>& files);
    void AddFile(const Chaine& path, uint32_t flags);

    // Remembers the first failure, which Close reports again: the document is then cut.
    bool WriteRaw(const void* data, uint32_t size) override;

    // Closes the data file, then packs every waiting file in one run, in path order; the data file
    // is deleted. Throws what the file or the archiver throws, and also the first failure of a
    // write or of a picture packed at once, so that no archive passes for whole when the document
    // is cut or names a picture that it lacks. Called once, by Finish.
    void Close() override;

    const Chaine& GetZipPath() const { return zipPath_; }
    // The first failure of a write or of a picture packed at once; null while there is none.
    const EInetException* GetFailure() const { return failure_ ? &*failure_ : nullptr; }

    // The temporary folder joined with "data.xml".
    static Chaine MakeDataPath();
    // The temporary folder joined with the site name made a valid file name, then the UTC time
    // "YYYYMMDDhhmmss" and four digits of milliseconds, then ".zip".
    static Chaine MakeZipPath(const Chaine& siteName);

private:
    // One archiver run over the non-empty paths, in order; then the files with
    // kDeleteAfterPacking are deleted and every path leaves the waiting files.
    void ZipFiles(const FDictionnaryNoCase<uint32_t>& files);
    void RememberFailure(const EInetException& failure);

    Chaine zipPath_;
    bool keepArchive_;
    FDictionnaryNoCase<uint32_t> pending_;
    // Path -> entry name; the entry names taken; the paths in the archive.
    FDictionnaryNoCase<Chaine> entryNames_;
    FDictionnaryNoCase<bool> takenNames_;
    FDictionnaryNoCase<bool> packed_;
    std::optional<EInetException> failure_;
    // Each picture packed at once is a run of the archiver; they share one load of it.
    EZipLibraryHold archiver_;
};
