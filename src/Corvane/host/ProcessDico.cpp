/*
 * Has, Get and Set each fetch the shared table first, then hold the lock that lives inside it
 * until they return.
 */
#include "Corvane/host/ProcessDico.h"

#include <mutex>

#include "Corvane/process/EProcessSingleton.h"
#include "Corvane/process/ModuleLife.h"

// What the other modules of the process read: the table, its last found index and the lock.
static_assert(!kIs32Bit || sizeof(GlobalDico) == 36);

namespace {

constinit ModuleAttachment<GlobalDico> process(ProcessDico::kSingletonName);

}  // namespace

GlobalDico& ProcessDico::GetDictionary() {
    return process.Get();
}

bool ProcessDico::Has(const Chaine& key) {
    GlobalDico& dico = GetDictionary();
    const std::lock_guard lock(dico.GetLock());
    return dico.Contains(key);
}

Chaine ProcessDico::Get(const Chaine& key, const Chaine& defaultValue) {
    GlobalDico& dico = GetDictionary();
    const std::lock_guard lock(dico.GetLock());
    // Lookup gives a pointer into the table, so the text is copied into the result while the lock
    // is still held; a Set from another thread could otherwise replace it meanwhile.
    const Chaine* value = dico.Lookup(key);
    return value ? *value : defaultValue;
}

void ProcessDico::Set(const Chaine& key, const Chaine& value) {
    GlobalDico& dico = GetDictionary();
    const std::lock_guard lock(dico.GetLock());
    dico.Set(key, value);
}
