#pragma once
// Routines: step-wise sequences written as C++20 coroutines.
//
//   Routine FadeOut() {
//       co_await WaitForSeconds{1.0f};          // game time
//       co_await WaitForSecondsRealtime{0.5f};  // real time
//       co_await NextFrame{};                   // one frame
//       co_await WaitUntil{[&] { return done; }};
//       co_await OtherRoutine();                // runs to its end first
//   }
//   component.StartCoroutine(FadeOut());
//
// A routine runs until its first wait when started, and is resumed by the
// engine after the frame's updates once its wait is over. It ends with the
// component that started it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Engine;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frame, Condition, Child };
    Kind kind = Kind::None;
    double until = 0;
    long frame = 0;
    std::function<bool()> condition;
    std::shared_ptr<bool> childDone;
};

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineWait wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { *done = true; return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { Destroy(); m_handle = std::exchange(other.m_handle, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it as a child; the parent goes on after it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Awaitables. Each suspends at least until the next frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Starts `child` under the same owner as `parent` (defined with the engine).
void StartChildRoutine(Routine::Handle parent, Routine child);

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    void await_suspend(Routine::Handle parent) { StartChildRoutine(parent, std::move(child)); }
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

}  // namespace platform
