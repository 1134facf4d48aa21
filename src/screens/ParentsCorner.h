#pragma once
// The parents' corner: reached from the menu past the grown-ups' question, it switches music,
// effects, calm screens and the hold before leaving a level, holds the language picker and opens
// the privacy settings and rules. Every choice is kept across starts.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class ParentsCorner : public rt::MovieClip {
public:
    // The picture switches, by name: music, effects, calm screens, the hold before leaving.
    static constexpr std::array<const char*, 4> TOGGLES{"tglMusic", "tglSfx", "tglMotion", "tglLeave"};
    // Where the language picker sits while the corner is open (design units).
    static constexpr double PICKER_X = 190;
    static constexpr double PICKER_Y = 330;

    // onClosed runs once the corner has left its parent.
    explicit ParentsCorner(std::function<void()> onClosed);
    ~ParentsCorner() override;

    // Whether the named switch is on now (what it shows).
    [[nodiscard]] static bool isOn(std::string_view toggle);
    // Shows every switch as it stands.
    void refresh();
    void close();

    [[nodiscard]] std::string typeName() const override { return "ParentsCorner"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onToggle(rt::Event& e);
    void onPrivacy(rt::Event& e);
    void onRules(rt::Event& e);
    void onClose(rt::Event& e);
    void swallow(rt::Event& e);

    std::function<void()> _onClosed;
};
