#pragma once
// Short-lived feedback in the room (puddles, error marks), the hint panel and the carry cursor.
#include <memory>

#include "game/Iefbl.h"
#include "game/RoomHost.h"
#include "runtime/Event.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"

// Plays once and leaves the room.
class Piss : public rt::MovieClip, public Iefbl {
public:
    explicit Piss(RoomHost& host);
    void ef() override;
    [[nodiscard]] std::string typeName() const override { return "Piss"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    RoomHost& _room;
};

class Err : public rt::MovieClip, public Iefbl {
public:
    explicit Err(RoomHost& host);
    void ef() override;
    [[nodiscard]] std::string typeName() const override { return "Err"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    RoomHost& _room;
};

// Drives the room's hint clip: a picture of what to do on the first levels.
class Hint : public Iefbl, public rt::ListenerOwner {
public:
    // Pictures: 1 to 5 the first nursery levels (5 the bin), 6 to 12 the grooming games,
    // then the first puppy and fox rooms.
    static constexpr int BIN = 5;
    static constexpr int PUPPY = 13;
    static constexpr int FOX = 14;

    explicit Hint(std::shared_ptr<rt::MovieClip> clip);
    ~Hint() override;
    void show(int n);
    void ef() override;
    [[nodiscard]] const std::shared_ptr<rt::MovieClip>& mc() const { return _mc; }
    [[nodiscard]] bool visible() const;
    void setVisible(bool v);
    [[nodiscard]] bool open() const { return _open; }
    // The picture shown (the frame of `vid`).
    [[nodiscard]] int picture() const;

private:
    void onBtn(rt::Event& e);
    [[nodiscard]] std::shared_ptr<rt::MovieClip> vid() const;

    std::shared_ptr<rt::MovieClip> _mc;
    bool _open = true;
};

// Shows what the player holds under the pointer; its release is the drop.
class CursorK : public rt::MovieClip, public Iefbl {
public:
    explicit CursorK(RoomHost& host);
    ~CursorK() override;
    void ef() override;
    // Moves to the pointer at once (a release between two ticks).
    void followPointer();
    [[nodiscard]] std::string typeName() const override { return "CursorK"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onAdded(rt::Event& e);
    void onRelease(rt::Event& e);
    RoomHost& _room;
    std::weak_ptr<rt::DisplayObject> _host;
};
