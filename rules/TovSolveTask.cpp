#include "rules/TovSolveTask.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct TovSolveTask::Shared {
    explicit Shared(const TovRulesBoard& start) : board(start) {}
    const TovRulesBoard board;  // never changed, so both sides may read it
    std::atomic<bool> done{false};
    TovSolverResult result;  // written once, before `done`
    mutable std::mutex mutex;
    mutable std::condition_variable finished;

    void Finish(TovSolverResult answer) {
        {
            const std::lock_guard lock(mutex);
            result = std::move(answer);
            done.store(true, std::memory_order_release);
        }
        finished.notify_all();
    }
};

std::shared_ptr<TovSolveTask> TovSolveTask::Start(const TovRulesBoard& board, TovSolverOptions options) {
    auto task = std::make_shared<TovSolveTask>();
    task->m_shared = std::make_shared<Shared>(board);
    try {
        // The worker owns a share of everything it touches, so dropping the
        // task (a stage change, the game ending) never frees what it writes to.
        std::thread([shared = task->m_shared, options] {
            TovSolverResult answer;
            try {
                answer = rules::Solve(shared->board, options);
            } catch (...) {
                answer = {};  // out of memory or no helper threads: no answer
            }
            shared->Finish(std::move(answer));
        }).detach();
    } catch (const std::system_error&) {
        task->m_shared->Finish({});
    }
    return task;
}

bool TovSolveTask::IsDone() const { return m_shared && m_shared->done.load(std::memory_order_acquire); }

std::optional<TovSolverResult> TovSolveTask::Result() const {
    if (!IsDone()) return std::nullopt;
    return m_shared->result;
}

bool TovSolveTask::WaitFor(double seconds) const {
    if (!m_shared) return false;
    std::unique_lock lock(m_shared->mutex);
    return m_shared->finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                       [&] { return m_shared->done.load(std::memory_order_acquire); });
}

std::optional<int> TovSolveTask::OptimalMoves() const {
    if (!IsDone()) return std::nullopt;
    const TovSolverResult& result = m_shared->result;
    if (result.verdict != TovSolverResult::eVerdict::Solvable || !result.optimal) return std::nullopt;
    return static_cast<int>(result.solution.size());
}

const TovRulesBoard& TovSolveTask::Board() const {
    static const TovRulesBoard kNone;
    return m_shared ? m_shared->board : kNone;
}
