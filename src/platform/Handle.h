#pragma once

#include <utility>

namespace platform {

// Sole ownership of a system handle. `Traits` gives its `Type`, the value `kNone` and `Close`.
template <class Traits>
class Handle {
public:
    using Type = typename Traits::Type;

    Handle() = default;
    explicit Handle(Type value) : value_(value) {}
    Handle(Handle&& other) noexcept : value_(other.Release()) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~Handle() {
        if (*this) Traits::Close(value_);
    }

    explicit operator bool() const { return value_ != Traits::kNone; }
    Type Get() const { return value_; }
    Type Release() { return std::exchange(value_, Traits::kNone); }

private:
    Type value_ = Traits::kNone;
};

}  // namespace platform
