#pragma once
// A few worker threads that compose horizontal bands of one frame side by side.
#include <condition_variable>
#include <cstdint>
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
    // Runs job(0) .. job(count - 1), spread over the threads; returns when all are done.
    void run(int count, const std::function<void(int)>& job);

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
    bool stopping_ = false;
};

}  // namespace render
