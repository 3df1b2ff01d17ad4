// The two storage forms of a handler class: a view on a value stored elsewhere, and a holder of
// the value itself. ETypeHandlerGeneric puts one of them under a kind's bodies.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Corvane/values/ETypeHandler.h"

// A buffer of the view's own, shared by its clones: the last one to let go destroys the value.
template <class T>
struct TypeOwnHolder {
    std::atomic<int32_t> count{1};
    T* value = nullptr;
};

// A view on a T: a caller's field, which it never frees, or a buffer of its own. Creating or
// cloning a view copies no value.
template <class T>
class TypeIndirectHandler {
public:
    explicit TypeIndirectHandler(int16_t /*size*/) {}
    TypeIndirectHandler(const TypeIndirectHandler& other) noexcept
        : data_(other.data_), own_(other.own_) {
        if (own_) own_->count.fetch_add(1, std::memory_order_relaxed);
    }
    TypeIndirectHandler& operator=(const TypeIndirectHandler&) = delete;
    ~TypeIndirectHandler() { Release(); }

    static uint16_t GetSize() { return sizeof(T); }
    void* GetData() const { return data_; }

    // OwnStorage() makes a new value, value-initialised: empty for the object kinds, zero for
    // the others.
    void Attach(void* storage) {
        Release();
        if (storage == ETypeHandler::OwnStorage()) {
            auto value = std::make_unique<T>();
            own_ = new TypeOwnHolder<T>;
            own_->value = value.release();
            data_ = own_->value;
        } else {
            data_ = static_cast<T*>(storage);
        }
    }

private:
    void Release() noexcept {
        if (own_ && own_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The count tells which clone is the last, which the analyser cannot follow.
            delete own_->value;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
            delete own_;
        }
        own_ = nullptr;
        data_ = nullptr;
    }

    T* data_ = nullptr;
    TypeOwnHolder<T>* own_ = nullptr;
};

// A view on a char buffer of a size given at creation, terminator included.
template <>
class TypeIndirectHandler<CharBuffer> {
public:
    explicit TypeIndirectHandler(int16_t size)
        : size_(size < 0 ? ETypeHandler::kDefaultBufferSize : static_cast<uint16_t>(size)) {}
    TypeIndirectHandler(const TypeIndirectHandler& other) noexcept
        : data_(other.data_), own_(other.own_), size_(other.size_) {
        if (own_) own_->count.fetch_add(1, std::memory_order_relaxed);
    }
    TypeIndirectHandler& operator=(const TypeIndirectHandler&) = delete;
    ~TypeIndirectHandler() { Release(); }

    uint16_t GetSize() const { return size_; }
    void* GetData() const { return data_; }

    // OwnStorage() makes a new buffer of the size, all NULs: the empty text.
    void Attach(void* storage) {
        Release();
        if (storage == ETypeHandler::OwnStorage()) {
            auto value = std::make_unique<char[]>(size_);
            own_ = new TypeOwnHolder<char>;
            own_->value = value.release();
            data_ = own_->value;
        } else {
            data_ = static_cast<char*>(storage);
        }
    }

private:
    void Release() noexcept {
        if (own_ && own_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The count tells which clone is the last, which the analyser cannot follow.
            delete[] own_->value;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
            delete own_;
        }
        own_ = nullptr;
        data_ = nullptr;
    }

    char* data_ = nullptr;
    TypeOwnHolder<char>* own_ = nullptr;
    uint16_t size_;
};

// A holder of a T, value-initialised: empty for the object kinds, zero for the others.
template <class T>
class TypeDirectHandler {
public:
    explicit TypeDirectHandler(int16_t /*size*/) {}
    TypeDirectHandler(const TypeDirectHandler&) = default;
    TypeDirectHandler& operator=(const TypeDirectHandler&) = delete;

    static uint16_t GetSize() { return sizeof(T); }
    void* GetData() const { return &value_; }
    // A holder keeps its value.
    void Attach(void* /*storage*/) {}

private:
    mutable T value_{};
};
