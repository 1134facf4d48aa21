#pragma once
// A few worker threads that compose horizontal bands of one frame side by side.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class BandPool {
public:
    // `threads` counts the caller too: 1 runs everything on the calling thread.
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    [[nodiscard]] int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs job(0) .. job(count - 1), spread over the threads; returns when all are done. A job
    // that throws does not stop the others; the first exception is rethrown here once every
    // job of the batch has finished, and the pool stays usable.
    void run(int count, const std::function<void(int)>& job);
    // Wakes the workers ahead of a run() expected within `within`: they wait for it awake
    // (spinning) instead of asleep, so the run does not pay for their wake-up (on a virtual
    // machine an idle processor can take a tenth of a millisecond to answer). No run in time:
    // they go back to sleep. Only frames that come back to back pay for the spin: when the last
    // run ended more than `backToBack` ago (a paced frame), the workers are left asleep.
    void warmUp(std::chrono::microseconds within);
    void setBackToBack(std::chrono::microseconds gap) { backToBack_ = gap; }
    // How many warm-ups actually woke the workers (for tests and benchmarks).
    [[nodiscard]] std::uint64_t warmUps() const { return warmCalls_; }

    // What a machine of `cores` processors gets: one thread on two cores or fewer, otherwise
    // one less than the cores, at most four (a frame has little more to share out).
    [[nodiscard]] static int sizeFor(unsigned cores);

private:
    void work();
    // Takes and runs jobs of the current batch until none is left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int next_ = 0, count_ = 0, running_ = 0;
    std::uint64_t batch_ = 0;
    std::atomic<std::uint64_t> published_{0};  // batch_, for workers that wait awake
    std::uint64_t warmCalls_ = 0;
    std::chrono::steady_clock::time_point warmUntil_;
    std::chrono::steady_clock::time_point lastRunEnd_{};
    std::chrono::microseconds backToBack_{4000};
    std::exception_ptr failure_;
    bool stopping_ = false;
};

}  // namespace render
