#pragma once
// Short-lived feedback in the room (puddles, error marks), the hint panel and the carry cursor.
#include <memory>

#include "game/Iefbl.h"
#include "runtime/Event.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"

// Plays once and leaves the room.
class Piss : public rt::MovieClip, public Iefbl {
public:
    Piss();
    void ef() override;
    [[nodiscard]] std::string typeName() const override { return "Piss"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};

class Err : public rt::MovieClip, public Iefbl {
public:
    Err();
    void ef() override;
    [[nodiscard]] std::string typeName() const override { return "Err"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};

// Drives the room's hint clip: a picture of what to do on the first levels.
class Hint : public Iefbl, public rt::ListenerOwner {
public:
    explicit Hint(std::shared_ptr<rt::MovieClip> clip);
    ~Hint() override;
    void show(int n);
    void ef() override;
    [[nodiscard]] const std::shared_ptr<rt::MovieClip>& mc() const { return _mc; }
    [[nodiscard]] bool visible() const;
    void setVisible(bool v);
    [[nodiscard]] bool open() const { return _open; }

private:
    void onBtn(rt::Event& e);
    [[nodiscard]] std::shared_ptr<rt::MovieClip> vid() const;

    std::shared_ptr<rt::MovieClip> _mc;
    bool _open = true;
};

// Shows what the player holds under the pointer; its release is the drop.
class CursorK : public rt::MovieClip, public Iefbl {
public:
    CursorK();
    ~CursorK() override;
    void ef() override;
    [[nodiscard]] std::string typeName() const override { return "CursorK"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onAdded(rt::Event& e);
    void onRelease(rt::Event& e);
    std::weak_ptr<rt::DisplayObject> _host;
};
