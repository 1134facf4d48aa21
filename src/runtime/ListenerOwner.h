#pragma once
// What owns listeners and timed calls. Once the owner is destroyed none of them can run again:
// dispatchers and the scheduler hold it weakly, through lifetime().
#include <memory>

namespace rt {

class ListenerOwner {
public:
    ListenerOwner() = default;
    // A copy is an owner of its own: the original's listeners are not its.
    ListenerOwner(const ListenerOwner&) noexcept {}
    ListenerOwner& operator=(const ListenerOwner&) noexcept { return *this; }

    // Expires when this object is destroyed. Made on first use: an object that never owns a
    // listener costs nothing.
    [[nodiscard]] std::weak_ptr<const void> lifetime() const {
        if (!alive_) alive_ = std::make_shared<char>();
        return alive_;
    }

protected:
    ~ListenerOwner() = default;

private:
    mutable std::shared_ptr<char> alive_;
};

}  // namespace rt
