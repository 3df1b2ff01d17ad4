// Settings files of the INI kind: read, looked through, and written back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Corvane/host/EIniFile.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile file("settings.ini");
    file.Write(std::span(data, size));
    const Chaine name(file.Path().c_str());

    EIniFile reader;
    reader.SetFileName(name);
    fuzz::Require(reader.Load(EIniFile::Mode::ReadOnly));
    for (const Chaine& section : reader.sectionOrder) {
        EIniFile::SectionDesc& desc = reader.GetSection(section);
        for (const Chaine& key : desc.keyOrder) (void)desc.GetValue(key);
        (void)desc.Text();
    }
    reader.Close();

    // Loaded for writing, the file goes back with what it holds.
    EIniFile writer;
    writer.SetFileName(name);
    fuzz::Require(writer.Load(EIniFile::Mode::Writable));
    fuzz::Require(writer.Close());
    return 0;
}
