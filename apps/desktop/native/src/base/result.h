#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tomiza {

// A failure as a value: the text that says what went wrong.
struct Failure {
    std::string message;
};

// Either a value or the failure that kept it from being made.
template <typename T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const std::string& error() const { return std::get<Failure>(m_state).message; }

private:
    std::variant<T, Failure> m_state;
};

// Success, or the failure that kept it from happening.
class Status {
public:
    Status() = default;
    Status(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_failure->message; }

private:
    std::optional<Failure> m_failure;
};

}  // namespace tomiza
