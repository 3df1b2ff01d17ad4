#pragma once

#include <atomic>
#include <compare>
#include <cstdarg>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Corvane/containers/PTableau.h"
#include "Corvane/containers/Search.h"
#include "Corvane/process/BlockStorage.h"
#include "platform/Module.h"

class CString;
class sBlob;
enum class Message : uint32_t;

namespace platform {
class ByteTable;
class File;
enum class SpecialFolder : int32_t;
}  // namespace platform

// Ignoring case folds with the library's own table, whatever the locale.
enum class Case { Sensitive, Ignore };

// The module whose string tables hold the library's messages: this one, until it is set.
platform::Module& GetResourceModule();

// The text type: Windows-1252 bytes, NULs included, with a NUL after them. It is one pointer, and
// copies share their buffer until one of them writes. Copies may live in different threads and
// modules; one object serves one thread at a time.
//
// - A `const char*` below 0x10000 is the id of a message, and null is the empty text.
// - Any argument may be, or lie in, the text that is being changed.
// - Searches give kNotFound. Nothing throws but std::bad_alloc, also for a text past 2 GB.
class Chaine {
public:
    static const Chaine Empty;
    static const Chaine CrLf;
    static const Chaine HexDigits;

    // ---- Construction and assignment

    constexpr Chaine() noexcept : text_(emptyText_.text) {}
    Chaine(const Chaine& other) noexcept : text_(other.text_) { AddReference(GetData()); }
    Chaine(Chaine&& other) noexcept : text_(std::exchange(other.text_, emptyText_.text)) {}
    ~Chaine() { ReleaseData(GetData()); }

    Chaine(const char* text);
    explicit Chaine(std::string_view text);
    Chaine(char c, uint32_t count);
    explicit Chaine(const CString& text);
    // What Windows-1252 lacks becomes '?'.
    explicit Chaine(const char16_t* text);
    explicit Chaine(const sBlob& blob);
    explicit Chaine(const sBlob* blob);
    explicit Chaine(Message id) : Chaine() { LoadString(id); }
    Chaine(Message id, platform::Module module) : Chaine() { LoadString(id, module); }

    Chaine& operator=(const Chaine& other) noexcept { return *this = Chaine(other); }
    Chaine& operator=(Chaine&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    Chaine& operator=(const char* text) { return Assign(text); }

    Chaine& Assign(const Chaine& other) noexcept { return *this = other; }
    Chaine& Assign(const char* text);
    Chaine& Assign(std::string_view text);
    Chaine& Assign(const char* data, uint32_t count) { return Assign({data, count}); }
    Chaine& Assign(const sBlob* blob) { return *this = Chaine(blob); }
    void Clear() noexcept { *this = Chaine(); }

    // ---- Reading

    uint32_t GetLength() const { return GetData()->size - 1; }
    bool IsEmpty() const { return GetLength() == 0; }
    const char* c_str() const { return text_; }
    std::string_view View() const { return {text_, GetLength()}; }
    operator std::string_view() const { return View(); }
    // The index may be the length.
    char operator[](uint32_t index) const { return text_[index]; }

    // ---- Writing into the buffer. Each of these leaves it private.

    // Room for at least `minLength` characters and a NUL, the text kept. End with ReleaseBuffer.
    char* GetBuffer(uint32_t minLength);
    // The text ends at `length`, or at its first NUL, in a buffer of its size.
    void ReleaseBuffer(int length = -1);
    // Characters beyond the old length are undefined.
    char* GetBufferSetLength(uint32_t length);
    char* MakeWritable() { return SetData(MakeUnique(GetData())); }
    char* GetWritableAt(uint32_t index) { return MakeWritable() + index; }
    char* MoveToHeap() { return SetData(CopyDataToHeap(GetData())); }
    // `size` counts the NUL, which the caller writes. Only Resize keeps the text.
    void Resize(uint32_t size) { SetData(ResizeData(GetData(), size)); }
    void PrepareOverwrite(uint32_t size) { SetData(PrepareData(GetData(), size)); }

    // ---- Buffers. Those that take one give up the caller's reference, unless they throw, and
    // return a buffer with a single reference.

    TextHeader* GetData() const {
        return reinterpret_cast<TextHeader*>(text_ - sizeof(TextHeader));
    }
    static TextHeader* AllocData(uint32_t size);
    static void AddReference(TextHeader* data) noexcept;
    static void ReleaseData(TextHeader* data) noexcept;
    static TextHeader* MakeUnique(TextHeader* data);
    static TextHeader* CopyData(TextHeader* data);
    static TextHeader* CopyDataToHeap(TextHeader* data);
    static TextHeader* PrepareData(TextHeader* data, uint32_t size);
    static TextHeader* ResizeData(TextHeader* data, uint32_t size);

    // ---- Concatenation. As an operand of +, a NUL character adds nothing.

    Chaine& Append(std::string_view text);
    Chaine& Append(const char* text);
    Chaine& Append(char c);

    friend Chaine operator+(const Chaine& a, const Chaine& b) { return Concatenate(a, b); }
    friend Chaine operator+(const Chaine& a, const char* b);
    friend Chaine operator+(const char* a, const Chaine& b);
    friend Chaine operator+(const Chaine& a, char b) { return b ? Concatenate(a, {&b, 1}) : a; }
    friend Chaine operator+(char a, const Chaine& b) { return a ? Concatenate({&a, 1}, b) : b; }

    // ---- Substrings. What lies outside the text is left out; a start outside it gives nothing.
    // Left, Right and Mid give a new buffer, but Left asked for more than there is shares this one.

    Chaine Left(int count) const;
    Chaine Right(int count) const;
    Chaine Mid(int start, int count = INT32_MAX) const;
    // The leading run of characters that are, or are not, in the set.
    Chaine SpanIncluding(std::string_view set) const;
    Chaine SpanExcluding(std::string_view set) const;
    // From `start` to the next blank or punctuation mark.
    Chaine WordAt(int start) const;
    // Without `c`, all of the text is before it.
    Chaine BeforeFirst(char c, Case letters = Case::Sensitive) const;
    Chaine AfterFirst(char c, Case letters = Case::Sensitive) const;

    // ---- Comparison. The orders are -1, 0 or 1.

    bool operator==(const Chaine& other) const {
        return text_ == other.text_ || View() == other.View();
    }
    bool operator==(const char* text) const;
    std::strong_ordering operator<=>(const Chaine& other) const { return Compare(other) <=> 0; }
    // An equal text also gives this its buffer, so that it is stored once.
    bool Equals(const Chaine& other);
    bool EqualsNoCase(std::string_view other) const;
    bool EqualsNoCase(const char* text) const;
    bool EqualsChar(char c) const { return GetLength() == 1 && text_[0] == c; }
    bool EqualsCharNoCase(char c) const { return EqualsNoCase({&c, 1}); }
    bool StartsWith(std::string_view prefix) const { return View().starts_with(prefix); }

    int Compare(std::string_view other) const;
    // Bytes count as signed, so accented letters come first. Shared dictionaries rely on it.
    int CompareNoCase(std::string_view other) const;
    int CompareNoCaseUnsigned(std::string_view other) const;
    // As platform::CompareText, or as Compare where the system refuses.
    int CompareLocale(std::string_view other, uint32_t flags, uint32_t locale) const;

    // ---- Search

    bool Contains(char c) const { return Find(c) != kNotFound; }
    int Find(char c, Case letters = Case::Sensitive, uint32_t start = 0) const;
    int Find(std::string_view sub, Case letters = Case::Sensitive, uint32_t start = 0) const;
    // Backwards from `start`, or from the end if that is outside the text.
    int ReverseFind(char c, Case letters = Case::Sensitive, int start = -1) const;
    int FindOneOf(std::string_view set, int start = 0) const;
    int FindNotOneOf(std::string_view set, int start = 0) const;
    // Skips quoted runs, within which a doubled quote stands for one.
    int FindUnquoted(char separator, char quote, Case letters = Case::Sensitive,
                     uint32_t start = 0) const;
    // Whether the first `count` characters of `other` stand at `position`.
    bool MatchAt(std::string_view other, uint32_t count, Case letters, uint32_t position) const;

    // Whether all the text from `start`, which must not be empty, fits the pattern: '#' a digit,
    // '?' a character, '*' any run, "[a-z]" and "[!a-z]" sets, '`' an escape. Letter case counts.
    bool MatchWildcard(const Chaine& pattern, uint32_t start = 0) const;
    // The length of the text if it fits, else 0.
    static uint32_t MatchWildcardAt(const char* text, const char* pattern);

    // ---- Translation, in place

    Chaine& MakeUpper();
    Chaine& MakeLower();
    Chaine& RemoveAccents();
    Chaine& MakeReverse();
    Chaine& AnsiToOem();
    Chaine& OemToAnsi();
    // From Mac Roman; line ends become CR LF.
    Chaine& MacToAnsi();

    // ---- Editing, in place

    // Past the end, blanks fill the gap.
    Chaine& Insert(uint32_t index, char c);
    Chaine& Delete(uint32_t index, uint32_t count);
    // Both return the character, or 0 when there is none.
    char DeleteChar(int index);
    char RemoveLastChar() { return DeleteChar(static_cast<int>(GetLength()) - 1); }
    Chaine& PadLeft(int length, char fill);
    Chaine& PadRight(int length, char fill);
    Chaine& TrimLeft(char c);
    Chaine& TrimRight(char c);
    // Puts `quote` at both ends and doubles those within.
    Chaine& Quote(char quote);
    void Replace(char from, char to, int start = 0);
    // From left to right, without looking again at what it has written.
    void Replace(std::string_view from, std::string_view to, Case letters = Case::Sensitive,
                 uint32_t start = 0);
    Chaine& Remove(char c) { return RemoveOneOf({&c, 1}); }
    Chaine& Remove(std::string_view sub);
    Chaine& RemoveOneOf(std::string_view set);
    // Breaks lines at blanks, or else anywhere, and ends each with CR LF. The least width is 1.
    Chaine& WordWrap(int width);

    // A copy in which every line feed has its carriage return.
    Chaine ToCrLf() const;

    // Both fill all `size` bytes: the text, cut to fit, then `fill`. Only a buffer always ends
    // with `fill`.
    void CopyToBuffer(char* buffer, uint32_t size, char fill) const;
    void CopyToField(char* buffer, uint32_t size, char fill) const;

    // ---- Fields and lines. Empty fields count; a line has no carriage return at either end.

    uint32_t CountOccurrences(char c, Case letters = Case::Sensitive) const;
    // The empty text has no field.
    uint32_t CountFields(char separator, Case letters = Case::Sensitive) const;
    PTableau<Chaine> SplitFields(char separator, Case letters = Case::Sensitive) const;
    // Not at quoted separators. The quotes stay, and the empty text is one field.
    PTableau<Chaine> Split(char separator, char quote, Case letters = Case::Sensitive) const;
    // A text without a line feed is its one line, unchanged.
    PTableau<Chaine> SplitLines() const;
    // Both take it out of the text, with the separator that follows it.
    Chaine ExtractField(char separator, uint32_t index, Case letters = Case::Sensitive);
    Chaine ExtractLine(uint32_t index);
    // The inside of the n-th outermost group, counted from 1; for 0, what precedes the first.
    Chaine ExtractNested(char open, char close, uint32_t level,
                         Case letters = Case::Sensitive) const;

    // ---- Formatting, as printf does in the "C" locale, and alike on both builds: "l" is 32 bits,
    // "I64" and "ll" are 64, "%ls" and "%S" take char16_t. The result ends at its first NUL.

    Chaine& FormatV(const char* format, va_list arguments);
    template <class... Args>
    Chaine& Format(const char* format, const Args&... args) {
        return FormatArguments(format, Argument(args)...);
    }
    template <class... Args>
    Chaine& Format(platform::Module module, Message id, const Args&... args) {
        return Format(Chaine(id, module).c_str(), args...);
    }
    template <class... Args>
    Chaine& FormatResource(Message id, const Args&... args) {
        return Format(Chaine(id).c_str(), args...);
    }

    // ---- Numbers

    // Between optional blanks, at most `max` characters of digits and, for an integer, a sign.
    bool IsInteger(int max = 10) const;
    bool IsUnsigned(int max = 10) const;
    // The leading number, blanks ignored; 0 when there is none, the nearest limit when too large.
    int32_t ToInt() const;
    int64_t ToInt64() const;
    uint32_t ToUInt() const;
    Chaine& SetInt(int32_t value);
    Chaine& SetUInt(uint32_t value);

    // As TextToDouble, and as FormatDouble with a point and 32 characters (language/).
    double ToDouble() const;
    Chaine& SetDouble(double value, int decimals);

    // Up to eight leading digits, of either case.
    uint32_t HexToUInt() const;
    Chaine& SetHex(const uint8_t* bytes, uint32_t count);
    Chaine& SetHex8(uint32_t value);

    // ---- Messages (language/). A missing one gives false and the empty text.

    // In the process's language, or else in French. Without a module it is the resource module's,
    // or the program's if that alone has the block.
    bool LoadString(Message id);
    bool LoadString(Message id, platform::Module module);
    bool LoadString(Message id, platform::Module module, uint16_t language);
    bool LoadStringNeutral(Message id, platform::Module module);

    // ---- Rich text (rtf/)

    bool IsRtf() const;
    Chaine& RtfEscape();
    // Becomes a whole document. An empty header means 10-point Arial.
    Chaine& ToRtf(std::string_view header = {});
    // The plain text of a document, with its header, notes, tables and footer. Accepts any input.
    static Chaine ParseRtf(std::string_view rtf);
    Chaine& RtfToText() { return *this = ParseRtf(View()); }

    // ---- Path texts (files/), which never touch the disk. Both slashes separate, and so does a
    // drive's colon; joining writes a backslash.

    // "C:\", "C:", "\\server\share\" or "\". Without a root, `rest` is empty too.
    Chaine SplitRoot(Chaine& rest) const;
    Chaine GetRoot() const;
    bool IsRootPath() const;
    // Starts with "\\" or "X:\".
    bool IsAbsolutePath() const;
    // A bare root has none of these four.
    Chaine GetFolder() const;
    Chaine GetFileName() const;
    Chaine GetExtension() const;
    Chaine GetFileTitle() const;
    // Leaves a bare root alone.
    void RemoveTrailingSeparator();
    // With one separator between the two, and nothing else changed.
    Chaine& JoinPath(const Chaine& part) { return *this = JoinPaths(*this, part); }
    static Chaine JoinPaths(const Chaine& first, const Chaine& second);
    // Follows `relative`, which may also be absolute, from this folder, and normalises the result.
    Chaine& AppendPath(const Chaine& relative);
    Chaine CombinePath(const Chaine& relative) const { return Chaine(*this).AppendPath(relative); }
    // Resolves "." and "..", never above a root.
    void NormalizePath();
    // Whether this is the folder or lies below it. Letter case does not count.
    bool IsInFolder(const Chaine& folder) const;
    // Whether this is not empty and its last component holds none of \ / : * ? " < > |
    bool IsValidFileName() const;
    // Removes those characters everywhere, then the dots at the end.
    Chaine& MakeValidFileName();

    // ---- The file system and the process (files/). A failure gives false, 0 or the empty text.

    bool Exists() const;
    bool FileExists() const;
    // False for a bare root.
    bool FolderExists() const;
    // True for any bare root, and for the current folder.
    bool FolderOrRootExists() const;
    // The low 32 bits.
    uint32_t GetFileSize() const;
    // The whole file.
    bool ReadFromHandle(const platform::File& file);
    bool WriteToHandle(platform::File& file) const;

    // These three are asked of the system once. The first ends with a separator.
    Chaine& LoadTempPath();
    Chaine& LoadExePath();
    Chaine& LoadExeFolder();
    // The path of a new empty file.
    Chaine& LoadTempFileName(const Chaine& folder, const Chaine& prefix);
    // These two are defined in host/.
    Chaine& LoadSpecialFolder(platform::SpecialFolder folder);
    Chaine& LoadMyDocumentsFolder();
    Chaine& LoadUserName();
    // The system's text for one of its error codes, or else a message that gives the number.
    Chaine& FormatSystemError(uint32_t code);

    // Replaces each %NAME%.
    Chaine& ExpandEnvironment();
    Chaine& LoadEnvironmentVariable(const Chaine& name);
    // The empty text removes the variable.
    bool SaveEnvironmentVariable(const Chaine& name) const;

    // ---- Texts made once for the whole program
    // The buffer of a text that is never released, so that its copies change no reference count.
    // It must outlive every copy: a static made with MakeStaticText from a literal.
    template <uint32_t Size>
    struct StaticText {
        TextHeader header;
        char text[Size];
    };
    template <uint32_t Size>
    static constexpr StaticText<Size> MakeStaticText(const char (&text)[Size]) {
        StaticText<Size> data{{kNeverReleased, Size, Size}, {}};
        for (uint32_t i = 0; i < Size; ++i) data.text[i] = text[i];
        return data;
    }
    // The text of such a buffer.
    template <uint32_t Size>
    explicit constexpr Chaine(StaticText<Size>& data) : text_(data.text) {}

private:
    // The reference count of a static text.
    static constexpr int32_t kNeverReleased = -1;

    static bool IsMessageId(const char* text) {
        return reinterpret_cast<uintptr_t>(text) <= UINT16_MAX;
    }
    static Chaine Concatenate(std::string_view a, std::string_view b);

    char* SetData(TextHeader* data) { return text_ = data->Text(); }
    bool Holds(std::string_view text) const;
    Chaine& Translate(const platform::ByteTable& table);

    static const char* Argument(const Chaine& text) { return text.c_str(); }
    template <class T>
    static std::decay_t<const T> Argument(const T& value) {
        static_assert(std::is_scalar_v<std::decay_t<T>>, "No conversion takes this type");
        return value;
    }
    Chaine& FormatArguments(const char* format, ...);

    static StaticText<1> emptyText_;
    static StaticText<3> crLfText_;
    static StaticText<17> hexDigitsText_;

    char* text_;
};

inline void Chaine::AddReference(TextHeader* data) noexcept {
    const std::atomic_ref references(data->references);
    if (references.load(std::memory_order_relaxed) > 0) {
        references.fetch_add(1, std::memory_order_relaxed);
    }
}

inline void Chaine::ReleaseData(TextHeader* data) noexcept {
    const std::atomic_ref references(data->references);
    const int32_t count = references.load(std::memory_order_acquire);
    // Nobody can copy a buffer from under its only holder.
    if (count == 1 || (count > 1 && references.fetch_sub(1, std::memory_order_acq_rel) == 1)) {
        BlockStorage::Get().Free(data);
    }
}

inline Chaine CombinePath(const char* base, const Chaine& relative) {
    return Chaine(base).AppendPath(relative);
}
