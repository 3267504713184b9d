#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A timed sequence written as a C++20 coroutine:
//
//   engine::Routine Countdown() { show(a); co_await engine::WaitSeconds{1}; show(b); }
//
// Waits are in game seconds. The engine resumes a routine after the frame step of the
// first frame at which its wait has passed; routines end with the screen that owns them.
class Routine {
  public:
    struct promise_type {
        double wakeTime = 0.0;  // game time at which the current wait is over
        double waitSeconds = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Runs the routine up to its next wait (or its end).
    void resume() {
        if (!handle_ || handle_.done()) return;
        handle_.resume();
        if (handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, {}));
    }
    double waitSeconds() const { return handle_ ? handle_.promise().waitSeconds : 0.0; }
    double wakeTime() const { return handle_ ? handle_.promise().wakeTime : 0.0; }
    void setWakeTime(double t) {
        if (handle_) handle_.promise().wakeTime = t;
    }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await WaitSeconds{s}: suspends the routine for s seconds of game time.
struct WaitSeconds {
    double seconds = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
