#include "Corvane/host/EIniFile.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

using std::chrono::milliseconds;

// How long, and how often, an opener tries again a file that somebody else holds.
constexpr milliseconds kRetryBudget{1000};
constexpr milliseconds kRetryPause{50};

constexpr char kComment = ';';
constexpr char kAssign = '=';

}  // namespace

void EIniFile::SectionDesc::ParseLine(const Chaine& line) {
    if (keyOrder.IsEmpty() && rawLines.IsEmpty() && line.StartsWith(";")) {
        comments.Add(line.Mid(1));
        return;
    }
    Chaine trimmed = line;
    trimmed.TrimLeft(' ');
    if (trimmed.StartsWith(";")) return;

    const int assign = trimmed.Find(kAssign);
    if (assign == kNotFound) {
        rawLines.Add(trimmed);
        return;
    }
    const Chaine key = trimmed.Left(assign);
    if (!values.Contains(key)) keyOrder.Add(key);
    values.Set(key, trimmed.Mid(assign + 1));
}

Chaine EIniFile::SectionDesc::Text() const {
    Chaine text;
    for (const Chaine& comment : comments)
        text.Append(kComment).Append(comment).Append(Chaine::CrLf);
    for (const Chaine& key : keyOrder) {
        text.Append(key).Append(kAssign).Append(GetValue(key)).Append(Chaine::CrLf);
    }
    for (const Chaine& line : rawLines) text.Append(line).Append(Chaine::CrLf);
    return text;
}

Chaine EIniFile::SectionDesc::GetValue(const Chaine& key) const {
    const Chaine* value = values.Lookup(key);
    return value ? *value : Chaine();
}

EIniFile::~EIniFile() {
    if (IsLoaded()) Close();
}

void EIniFile::SetFileName(const Chaine& name) {
    if (!IsLoaded()) fileName_ = name;
}

bool EIniFile::Load(Mode mode) {
    if (IsLoaded()) return false;
    if (!Open(mode)) return false;
    if (!file_.IsOpen()) return true;  // A missing file, read-only.

    Chaine text;
    if (!text.ReadFromHandle(file_)) {
        Clear();
        return false;
    }
    Parse(text);
    if (mode == Mode::ReadOnly) static_cast<void>(file_.Close());
    return true;
}

bool EIniFile::Open(Mode mode) {
    using platform::File;
    const bool readOnly = mode == Mode::ReadOnly;
    const auto start = std::chrono::steady_clock::now();
    platform::Error error;
    for (;;) {
        error = readOnly ? file_.Open(fileName_.c_str(), File::Access::Read, File::Share::Read,
                                      File::Creation::OpenExisting)
                         : file_.Open(fileName_.c_str(), File::Access::ReadWrite, File::Share::None,
                                      File::Creation::OpenOrCreate);
        if (!error.IsSharingViolation() || std::chrono::steady_clock::now() - start >= kRetryBudget)
            break;
        std::this_thread::sleep_for(kRetryPause);
    }
    if (!error) {
        loaded_ = 1;
        writable_ = readOnly ? 0 : 1;
        return true;
    }
    if (readOnly && error.IsFileNotFound()) {
        loaded_ = 1;
        writable_ = 0;
        return true;
    }
    return false;
}

void EIniFile::Parse(const Chaine& text) {
    Chaine current;
    for (const Chaine& line : text.SplitLines()) {
        if (line.IsEmpty()) continue;
        if (line.StartsWith("[")) {
            current = line.ExtractNested('[', ']', 1);
        } else if (current.IsEmpty()) {
            preamble_.Append(line).Append(Chaine::CrLf);
        } else {
            if (!sections.Contains(current)) sectionOrder.Add(current);
            sections.GetOrAdd(current).ParseLine(line);
        }
    }
}

EIniFile::SectionDesc& EIniFile::GetSection(const Chaine& name) {
    if (!sections.Contains(name)) sectionOrder.Add(name);
    return sections.GetOrAdd(name);
}

Chaine EIniFile::Text() {
    Chaine text = preamble_;
    bool first = true;
    for (const Chaine& name : sectionOrder) {
        // A section that the caller removed from the map is not written back.
        const int index = sections.IndexOf(name);
        if (index == kNotFound) continue;
        if (!std::exchange(first, false)) text.Append(Chaine::CrLf);
        text.Append('[').Append(name).Append(']').Append(Chaine::CrLf);
        text.Append(sections[index].value.Text());
        sections.Remove(index);
    }
    for (const auto& [name, section] : sections) {
        text.Append(Chaine::CrLf).Append('[').Append(name).Append(']').Append(Chaine::CrLf);
        text.Append(section.Text());
    }
    return text;
}

bool EIniFile::Close() {
    bool written = true;
    if (writable_ && file_.IsOpen()) {
        written = Text().WriteToHandle(file_);
        // A write that the system deferred can still fail here.
        written = !file_.Close() && written;
    }
    Clear();
    return written;
}

void EIniFile::Clear() {
    static_cast<void>(file_.Close());
    loaded_ = 0;
    writable_ = 0;
    sections.RemoveAll();
    sectionOrder.RemoveAll();
    preamble_.Clear();
}
