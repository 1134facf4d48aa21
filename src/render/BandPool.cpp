/*
 * Shares the numbered jobs of one batch between the calling thread and sleeping workers. run()
 * publishes the batch under the mutex and wakes the workers, then drains jobs beside them and
 * waits for the last to finish. There is a single set of batch fields, so calls to run() must not
 * overlap. warmUp() can have the workers spinning before the batch arrives.
 */
#include "render/BandPool.h"

#include <algorithm>
#include <utility>

namespace render {

namespace {

// A hint to the processor that this thread only waits.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

}  // namespace

BandPool::BandPool(int threads) {
    // Starts at 1 because the caller is the first thread: 4 threads means 3 workers.
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

int BandPool::sizeFor(unsigned cores) {
    if (cores <= 2) return 1;
    // For example, 4 cores give 3 threads and 16 give 4.
    return static_cast<int>(std::min(cores - 1, 4u));
}

void BandPool::run(int count, const std::function<void(int)>& job) {
    // This path leaves lastRunEnd_ alone, so such runs do not count as recent for warmUp().
    if (workers_.empty() || count <= 1) {
        std::exception_ptr first;
        for (int i = 0; i < count; ++i) {
            try {
                job(i);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    next_ = 0;
    count_ = count;
    ++batch_;
    published_.store(batch_, std::memory_order_release);
    wake_.notify_all();
    drain(lock);
    // Both tests are needed: every index handed out, and none still running.
    done_.wait(lock, [this] { return running_ == 0 && next_ >= count_; });
    job_ = nullptr;
    lastRunEnd_ = std::chrono::steady_clock::now();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BandPool::drain(std::unique_lock<std::mutex>& lock) {
    while (job_ && next_ < count_) {
        const int i = next_++;
        const auto* job = job_;
        // Raised before the lock is released, so run() cannot take the batch for finished while
        // this job is still going.
        ++running_;
        lock.unlock();
        std::exception_ptr failed;
        try {
            (*job)(i);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        if (failed && !failure_) failure_ = failed;
        --running_;
    }
    if (running_ == 0) done_.notify_all();
}

void BandPool::warmUp(std::chrono::microseconds within) {
    if (workers_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        // With the default gap of 4000 microseconds, a run that ended 2 ms ago allows the wake-up
        // and one 16 ms ago does not.
        if (now - lastRunEnd_ > backToBack_) return;
        warmUntil_ = now + within;
        ++warmCalls_;
    }
    wake_.notify_all();
}

void BandPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t seen = 0, warmSeen = 0;
    auto hasWork = [&] { return batch_ != seen && job_ && next_ < count_; };
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || hasWork() || warmCalls_ != warmSeen; });
        if (stopping_) return;
        if (!hasWork()) {
            // Warmed up: wait awake for the batch, then look again under the lock.
            warmSeen = warmCalls_;
            const auto until = warmUntil_;
            // Read under the lock, where run() changes batch_ and published_ together, so a batch
            // published after the unlock ends the spin.
            const std::uint64_t known = batch_;
            lock.unlock();
            while (published_.load(std::memory_order_acquire) == known && std::chrono::steady_clock::now() < until)
                relax();
            lock.lock();
            continue;
        }
        seen = batch_;
        warmSeen = warmCalls_;  // a warm-up before this batch was for it
        drain(lock);
    }
}

}  // namespace render
