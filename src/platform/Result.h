#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

// Outcome of an operation that can fail for outside reasons (disk, network, bad bytes).
// Errors are values so that nothing thrown from the outside world reaches the tick.
class Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string error) { return Status(std::move(error)); }

    [[nodiscard]] bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    Status() = default;
    explicit Status(std::string error) : error_(std::move(error)), failed_(true) {}

    std::string error_;
    bool failed_ = false;
};

// A value or the reason there is none.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string error) { return Result(std::move(error), 0); }

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const std::string& error() const { return error_; }

    // Precondition: ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    Result(std::string error, int) : error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace platform
