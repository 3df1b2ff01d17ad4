#include <algorithm>

#include "Corvane/process/EInitInfos.h"
#include "Corvane/process/EProcessSingleton.h"
#include "Corvane/text/FDictionnary.h"
#include "messages/Message.h"

namespace {

// The inner dictionaries carry the virtual table of the module that stored them.
using Texts = FDictionnaryNoCase<FDictionnary<Chaine>>;
ModuleAttachment<Texts> texts("Texts");

// Gets its pool block long after it was constructed.
Chaine lastKey;

// A shared object whose construction needs another one, as the temporary folder needs the
// process's dictionary. The caller learns when the construction has begun.
struct Nesting {
    Nesting() {
        whileCreating();
        texts.Get();
    }

    static inline void (*whileCreating)() = nullptr;
};
ModuleAttachment<Nesting> nesting("Nesting");

}  // namespace

extern "C" {

void StoreText(const char* key, const char* value) {
    lastKey = key;
    texts.Get().GetOrAdd(key).Set("value", value);
}

void LoadText(const char* key, char* buffer, uint32_t size) {
    const auto* entry = texts.Get().Lookup(key);
    (entry ? entry->Get("value") : "absent").CopyToBuffer(buffer, size, '\0');
}

void CountCleanUpIn(int* count) {
    const auto countOne = [](int /*code*/, void* counter) {
        *static_cast<int*>(counter) += Chaine("1").ToInt();
        return true;
    };
    EInitInfos(countOne, count, "SharingModule", nullptr, __LINE__).Register();
}

void CreateNesting(void (*whileCreating)()) {
    Nesting::whileCreating = whileCreating;
    nesting.Get();
}

void LoadHeading(char* buffer, uint32_t size) {
    Chaine(Message::NotesHeading).CopyToBuffer(buffer, size, '\0');
}
}
