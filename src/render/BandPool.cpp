#include "render/BandPool.h"

#include <algorithm>

namespace render {

BandPool::BandPool(int threads) {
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
    return static_cast<int>(std::min(cores - 1, 4u));
}

void BandPool::run(int count, const std::function<void(int)>& job) {
    if (workers_.empty() || count <= 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    next_ = 0;
    count_ = count;
    ++batch_;
    wake_.notify_all();
    drain(lock);
    done_.wait(lock, [this] { return running_ == 0 && next_ >= count_; });
    job_ = nullptr;
}

void BandPool::drain(std::unique_lock<std::mutex>& lock) {
    while (job_ && next_ < count_) {
        const int i = next_++;
        const auto* job = job_;
        ++running_;
        lock.unlock();
        (*job)(i);
        lock.lock();
        --running_;
    }
    if (running_ == 0) done_.notify_all();
}

void BandPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && job_ && next_ < count_); });
        if (stopping_) return;
        seen = batch_;
        drain(lock);
    }
}

}  // namespace render
