// Settings files of the INI kind, read into memory and, when opened for writing, written back at
// the close with their order and their opening comments.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"
#include "platform/File.h"

// One object serves one thread at a time. Between openers, processes included, the file's sharing
// decides: a writable load holds the file alone until the close, a read-only one only while it
// reads, and an opener that finds the file held tries again for a second.
class EIniFile {
public:
    enum class Mode { ReadOnly, Writable };

    // One section. Copies share their tables until one is written.
    struct SectionDesc {
        // Adds one line of the file: a comment before the first key, a key and its value, or a
        // raw line without '='. Other comments are dropped.
        void ParseLine(const Chaine& line);
        // The lines as they are written back, each ending with CR LF.
        Chaine Text() const;
        // Empty when the key is absent.
        Chaine GetValue(const Chaine& key) const;

        PTableau<Chaine> comments;          // The texts after ';'.
        FDictionnaryNoCase<Chaine> values;  // Blanks around '=' belong to the key and the value.
        PTableau<Chaine> keyOrder;          // The order of first appearance.
        PTableau<Chaine> rawLines;          // Without their leading blanks.
    };

    EIniFile() = default;
    EIniFile(const EIniFile&) = delete;
    EIniFile& operator=(const EIniFile&) = delete;
    // Closes a loaded file, and so writes back one loaded writable.
    virtual ~EIniFile();

    // Ignored while a file is loaded.
    void SetFileName(const Chaine& name);
    const Chaine& GetFileName() const { return fileName_; }

    // False when a file is loaded already (it stays loaded), or when the file cannot be opened or
    // read (the object stays empty). Read-only, a missing file is an empty one; writable, it is
    // created.
    bool Load(Mode mode);
    bool IsLoaded() const { return loaded_ != 0; }

    // A missing section is created empty and takes the last place.
    SectionDesc& GetSection(const Chaine& name);

    // Writes a writable file back and closes it; the object is empty afterwards, whatever the
    // outcome. False only when the writing failed.
    bool Close();

    FDictionnaryNoCase<SectionDesc> sections;
    PTableau<Chaine> sectionOrder;  // The order of first appearance.

private:
    bool Open(Mode mode);
    void Parse(const Chaine& text);
    Chaine Text();
    void Clear();

    Chaine fileName_;
    Chaine preamble_;  // The lines before the first section, each ending with CR LF.
    uint8_t writable_ = 0;
    uint8_t loaded_ = 0;
    platform::File file_;  // Open while a writable file is loaded.
};
