#pragma once
// A press listener on the stage on behalf of an owner. A dispatch runs the listeners it found when
// it began, so a press that ends a level still reaches that level's pets after they are gone; the
// token makes such a late call do nothing.
#include <memory>

#include "app/Main.h"
#include "runtime/Event.h"
#include "runtime/Stage.h"

class StagePress {
public:
    StagePress() = default;
    StagePress(const StagePress&) = delete;
    StagePress& operator=(const StagePress&) = delete;
    ~StagePress() { release(); }

    template <class T>
    void listen(T* owner, void (T::*fn)(rt::Event&)) {
        release();
        if (!Main::STAGE) return;
        _alive = std::make_shared<int>(0);
        _stage = Main::STAGE;
        _owner = owner;
        _stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::member(owner, fn),
                                 [alive = std::weak_ptr<int>(_alive), owner, fn](rt::Event& e) {
                                     if (!alive.expired()) (owner->*fn)(e);
                                 });
    }
    // Stops listening; a dispatch already under way no longer reaches the owner.
    void release() {
        _alive.reset();
        if (_stage && Main::STAGE == _stage) _stage->removeListenersOf(_owner);
        _stage = nullptr;
    }

private:
    std::shared_ptr<int> _alive;
    rt::Stage* _stage = nullptr;
    const void* _owner = nullptr;
};
