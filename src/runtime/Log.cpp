#include "runtime/Log.h"

#include <mutex>
#include <utility>
#include <vector>

namespace rt {

namespace {
struct Sinks {
    std::mutex mutex;  // a worker thread may log; sinks run outside the lock
    std::vector<std::pair<int, std::function<void(std::string_view)>>> list;
    int next = 1;
};
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

void log(std::string_view line) {
    // A sink may add or remove sinks while it runs; walk a copy.
    decltype(Sinks::list) snapshot;
    {
        std::lock_guard lock(sinks().mutex);
        snapshot = sinks().list;
    }
    for (auto& [id, sink] : snapshot)
        if (sink) sink(line);
}

int addLogSink(std::function<void(std::string_view)> sink) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    int id = s.next++;
    s.list.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    std::lock_guard lock(sinks().mutex);
    auto& l = sinks().list;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

}  // namespace rt
