#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/fatal_stop.h"

namespace tomiza {

// A failure as a value: the text that says what went wrong.
struct Failure {
    std::string message;
};

namespace result_detail {

// Reading the value of a failure, or the failure of a success, is a fault in the program, not a
// failure it could report: it stops at once with what was asked and what was there, instead of
// reading memory that holds neither.
[[noreturn]] inline void stop_on_wrong_access(std::string_view asked, std::string_view held) {
    std::string message = "unchecked access: ";
    message += asked;
    message += held;
    fatal_stop(message);
}

}  // namespace result_detail

// Either a value or the failure that kept it from being made. Ignoring one is a compile warning:
// a caller that truly does not care says so with a (void) cast and a reason.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    // Only after ok() said so; otherwise the process stops.
    T& value() {
        if (auto* held = std::get_if<T>(&m_state)) return *held;
        result_detail::stop_on_wrong_access("value() of a failed Result: ", failure_text());
    }
    const T& value() const {
        if (const auto* held = std::get_if<T>(&m_state)) return *held;
        result_detail::stop_on_wrong_access("value() of a failed Result: ", failure_text());
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only after ok() said no; otherwise the process stops.
    const std::string& error() const {
        if (const auto* failure = std::get_if<Failure>(&m_state)) return failure->message;
        result_detail::stop_on_wrong_access("error() of a successful Result", "");
    }

private:
    std::string_view failure_text() const {
        const auto* failure = std::get_if<Failure>(&m_state);
        return failure != nullptr ? std::string_view(failure->message) : std::string_view();
    }

    std::variant<T, Failure> m_state;
};

// Success, or the failure that kept it from happening. Ignoring one is a compile warning, as for
// Result.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only after ok() said no; otherwise the process stops.
    const std::string& error() const {
        if (!m_failure) result_detail::stop_on_wrong_access("error() of a successful Status", "");
        return m_failure->message;
    }

private:
    std::optional<Failure> m_failure;
};

}  // namespace tomiza
