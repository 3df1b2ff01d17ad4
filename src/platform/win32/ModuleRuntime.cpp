// The thread primitives that the compiler's runtime needs inside a DLL (exception handling,
// thread-local variables, static locals, clocks and sleeps), and the DLL's entry point.
//
// The POSIX thread library, linked statically into a DLL, gives nothing back when the DLL is
// unloaded: not its thread-local slot, of which a process has about a thousand, nor the record
// and the two handles that it makes for each thread that calls it, nor its mutexes. A host that
// loads and unloads the DLL would run out of slots. These primitives keep their state here and
// the entry point gives all of it back at the unload. This object is linked into each module
// itself, ahead of the runtime's libraries, so that none of them brings the thread library in;
// code that needs more of that library brings its thread records in, whose definitions of these
// functions collide with the ones below, and the module does not link.
#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <new>

namespace __gnu_cxx {
// Frees the runtime's emergency buffer for exceptions, which it allocates when it starts.
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier): the runtime's own name
}  // namespace __gnu_cxx

extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE module, DWORD reason, LPVOID reserved);

namespace {

// A mutex or a condition variable as the runtime knows it is a pointer-sized value: one of the
// static initialisers, or the address of its record here.
constexpr intptr_t kStaticInitialisers[] = {PTHREAD_MUTEX_INITIALIZER,
                                            PTHREAD_ERRORCHECK_MUTEX_INITIALIZER,
                                            PTHREAD_RECURSIVE_MUTEX_INITIALIZER};

bool IsStaticInitialiser(intptr_t value) {
    for (const intptr_t initialiser : kStaticInitialisers) {
        if (value == initialiser) return true;
    }
    return false;
}

// Every mutex is recursive: the runtime's lock of static initialisation must be, and for the
// others a second lock by the holder is undefined.
struct Record {
    SRWLOCK lock = SRWLOCK_INIT;
    std::atomic<DWORD> owner{0};  // The holder's thread id; 0 when free.
    unsigned depth = 0;
    CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
    Record* previous = nullptr;
    Record* next = nullptr;
};

// The records in use, so that those that the runtime never destroys go when the module does.
SRWLOCK recordsLock = SRWLOCK_INIT;
Record* records = nullptr;

Record* NewRecord() {
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(Record));
    if (!memory) return nullptr;
    auto* record = new (memory) Record;
    AcquireSRWLockExclusive(&recordsLock);
    record->next = records;
    if (records) records->previous = record;
    records = record;
    ReleaseSRWLockExclusive(&recordsLock);
    return record;
}

void DeleteRecord(Record* record) {
    AcquireSRWLockExclusive(&recordsLock);
    (record->previous ? record->previous->next : records) = record->next;
    if (record->next) record->next->previous = record->previous;
    ReleaseSRWLockExclusive(&recordsLock);
    record->~Record();
    HeapFree(GetProcessHeap(), 0, record);
}

void DeleteAllRecords() {
    while (records) DeleteRecord(records);
}

// The record behind a value, made at its first use when the value is a static initialiser;
// null when there is no memory for it or the value was destroyed.
Record* Resolve(intptr_t* value) {
    std::atomic_ref<intptr_t> shared(*value);
    intptr_t current = shared.load(std::memory_order_acquire);
    if (!IsStaticInitialiser(current)) return reinterpret_cast<Record*>(current);
    Record* made = NewRecord();
    if (!made) return nullptr;
    if (shared.compare_exchange_strong(current, reinterpret_cast<intptr_t>(made),
                                       std::memory_order_acq_rel)) {
        return made;
    }
    DeleteRecord(made);  // Another thread made it first; `current` is its record.
    return reinterpret_cast<Record*>(current);
}

void Lock(Record* record) {
    const DWORD self = GetCurrentThreadId();
    if (record->owner.load(std::memory_order_relaxed) == self) {
        ++record->depth;
        return;
    }
    AcquireSRWLockExclusive(&record->lock);
    record->owner.store(self, std::memory_order_relaxed);
    record->depth = 1;
}

// The thread-specific keys: each is a slot of the system's, with the destructor that runs on its
// value when a thread ends or the module is unloaded.
struct Key {
    DWORD slot = TLS_OUT_OF_INDEXES;
    void (*destructor)(void*) = nullptr;
};

// The runtime makes one, for the thread-local variables.
constexpr int kMaxKeys = 16;
SRWLOCK keysLock = SRWLOCK_INIT;
Key keys[kMaxKeys];

// What a thread held under the keys goes to their destructors, which may store values again.
void RunDestructors() {
    for (int round = 0; round < PTHREAD_DESTRUCTOR_ITERATIONS; ++round) {
        AcquireSRWLockShared(&keysLock);
        Key live[kMaxKeys];
        for (int i = 0; i < kMaxKeys; ++i) live[i] = keys[i];
        ReleaseSRWLockShared(&keysLock);

        bool ran = false;
        for (const Key& key : live) {
            if (key.slot == TLS_OUT_OF_INDEXES || !key.destructor) continue;
            void* value = TlsGetValue(key.slot);
            if (!value) continue;
            TlsSetValue(key.slot, nullptr);
            key.destructor(value);
            ran = true;
        }
        if (!ran) return;
    }
}

void FreeKeys() {
    for (Key& key : keys) {
        if (key.slot != TLS_OUT_OF_INDEXES) TlsFree(key.slot);
        key = Key{};
    }
}

// A once control goes from PTHREAD_ONCE_INIT through kOnceRunning to kOnceDone; a thread that
// finds it running waits for the end.
constexpr long kOnceRunning = 1;
constexpr long kOnceDone = 2;
static_assert(PTHREAD_ONCE_INIT != kOnceRunning && PTHREAD_ONCE_INIT != kOnceDone);
SRWLOCK onceLock = SRWLOCK_INIT;
CONDITION_VARIABLE onceEnded = CONDITION_VARIABLE_INIT;

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
// From 1601-01-01, where the system's file times count from, to 1970-01-01, in 100 ns.
constexpr int64_t kFileTimeAtUnixEpoch = 116'444'736'000'000'000;
constexpr int64_t kFileTimeUnitsPerSecond = 10'000'000;

int Fail(int error) {
    errno = error;
    return -1;
}

}  // namespace

extern "C" {

int pthread_once(pthread_once_t* control, void (*initialise)()) {
    std::atomic_ref<long> state(*control);
    if (state.load(std::memory_order_acquire) == kOnceDone) return 0;
    AcquireSRWLockExclusive(&onceLock);
    while (state.load(std::memory_order_relaxed) == kOnceRunning) {
        SleepConditionVariableSRW(&onceEnded, &onceLock, INFINITE, 0);
    }
    if (state.load(std::memory_order_relaxed) == kOnceDone) {
        ReleaseSRWLockExclusive(&onceLock);
        return 0;
    }
    state.store(kOnceRunning, std::memory_order_relaxed);
    ReleaseSRWLockExclusive(&onceLock);

    // Outside the lock: an initialiser may run other once controls.
    initialise();

    AcquireSRWLockExclusive(&onceLock);
    state.store(kOnceDone, std::memory_order_release);
    ReleaseSRWLockExclusive(&onceLock);
    WakeAllConditionVariable(&onceEnded);
    return 0;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
    if (attributes) return EINVAL;  // Only the default kind is made here.
    Record* record = NewRecord();
    if (!record) return ENOMEM;
    *mutex = reinterpret_cast<intptr_t>(record);
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    const intptr_t value = *mutex;
    if (!value) return EINVAL;
    if (!IsStaticInitialiser(value)) {
        Record* record = reinterpret_cast<Record*>(value);
        if (record->owner.load(std::memory_order_relaxed) != 0) return EBUSY;
        DeleteRecord(record);
    }
    *mutex = 0;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    Record* record = Resolve(mutex);
    if (!record) return *mutex ? ENOMEM : EINVAL;
    Lock(record);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    const intptr_t value = *mutex;
    if (!value || IsStaticInitialiser(value)) return EPERM;
    Record* record = reinterpret_cast<Record*>(value);
    if (record->owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return EPERM;
    if (--record->depth == 0) {
        record->owner.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(&record->lock);
    }
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    Record* waiting = Resolve(condition);
    if (!waiting) return *condition ? ENOMEM : EINVAL;
    const intptr_t value = *mutex;
    if (!value || IsStaticInitialiser(value)) return EPERM;
    Record* held = reinterpret_cast<Record*>(value);
    const DWORD self = GetCurrentThreadId();
    if (held->owner.load(std::memory_order_relaxed) != self) return EPERM;

    // The wait gives the mutex up whole, however deep the holder is in it.
    const unsigned depth = held->depth;
    held->owner.store(0, std::memory_order_relaxed);
    SleepConditionVariableSRW(&waiting->condition, &held->lock, INFINITE, 0);
    held->owner.store(self, std::memory_order_relaxed);
    held->depth = depth;
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* condition) {
    const intptr_t value = std::atomic_ref<intptr_t>(*condition).load(std::memory_order_acquire);
    if (!value) return EINVAL;
    // A waiter makes the record before it waits: without one there is nobody to wake.
    if (!IsStaticInitialiser(value)) {
        WakeAllConditionVariable(&reinterpret_cast<Record*>(value)->condition);
    }
    return 0;
}

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return EAGAIN;
    AcquireSRWLockExclusive(&keysLock);
    for (Key& free : keys) {
        if (free.slot != TLS_OUT_OF_INDEXES) continue;
        free = {slot, destructor};
        ReleaseSRWLockExclusive(&keysLock);
        *key = slot;
        return 0;
    }
    ReleaseSRWLockExclusive(&keysLock);
    TlsFree(slot);
    return EAGAIN;
}

void* pthread_getspecific(pthread_key_t key) {
    // The system's call sets the thread's last error; its callers' next one must not see that.
    const DWORD error = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(error);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : EINVAL;
}

int clock_gettime(clockid_t clock, timespec* time) {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const int64_t units =
            ((static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
            kFileTimeAtUnixEpoch;
        seconds = units / kFileTimeUnitsPerSecond;
        nanoseconds =
            units % kFileTimeUnitsPerSecond * (kNanosecondsPerSecond / kFileTimeUnitsPerSecond);
    } else if (clock == CLOCK_MONOTONIC) {
        LARGE_INTEGER frequency;
        LARGE_INTEGER counter;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&counter);
        seconds = counter.QuadPart / frequency.QuadPart;
        nanoseconds =
            counter.QuadPart % frequency.QuadPart * kNanosecondsPerSecond / frequency.QuadPart;
    } else {
        return Fail(EINVAL);
    }
    time->tv_sec = static_cast<time_t>(seconds);
    time->tv_nsec = static_cast<long>(nanoseconds);
    return 0;
}

// Sleeps at least as long as asked, in whole milliseconds; it is never cut short.
int nanosleep(const timespec* request, timespec* remain) {
    if (request->tv_sec < 0 || request->tv_nsec < 0 || request->tv_nsec >= kNanosecondsPerSecond) {
        return Fail(EINVAL);
    }
    uint64_t milliseconds =
        static_cast<uint64_t>(request->tv_sec) * 1000 +
        (request->tv_nsec + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond;
    constexpr DWORD kLongestSleep = INFINITE - 1;
    for (; milliseconds > kLongestSleep; milliseconds -= kLongestSleep) Sleep(kLongestSleep);
    Sleep(static_cast<DWORD>(milliseconds));
    if (remain) *remain = {};
    return 0;
}

// The module's entry point, around the C runtime's. After the runtime has run the module's
// destructors, nothing of the module runs again: then the keys' slots, the records and the
// runtime's buffer go back. When the process is ending, the system takes everything back itself.
BOOL WINAPI ModuleEntry(HANDLE module, DWORD reason, LPVOID reserved) {
    const BOOL result = DllMainCRTStartup(module, reason, reserved);
    if (reason == DLL_THREAD_DETACH) RunDestructors();
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        RunDestructors();
        FreeKeys();
        DeleteAllRecords();
        __gnu_cxx::__freeres();
    }
    return result;
}

}  // extern "C"
