#pragma once
// A banner slot that a designer places in a screen: on the stage it shows the banner strip in
// its own rectangle, scaled from the slot art's design numbers.
#include <memory>
#include <string>

#include "runtime/MovieClip.h"

class TavimoBannerHost : public rt::MovieClip {
public:
    // Design numbers of the slot art, by orientation.
    struct Design {
        double b_w, b_h, c_x, c_y, c_w, c_h, t_s;
    };
    static constexpr Design V{300, 780, 18, 28, 264, 742, 242};
    static constexpr Design H{780, 300, 20, 20, 742, 264, 242};

    TavimoBannerHost();
    ~TavimoBannerHost() override;

    // Shows the strip again in the slot's current rectangle.
    void show();
    // Logs the change before it takes effect.
    void setVisible(bool v);

    static void hide();
    // The slot registered under mc's name, or none.
    [[nodiscard]] static std::shared_ptr<TavimoBannerHost> getInstance(const rt::DisplayObject& mc);

    [[nodiscard]] std::string typeName() const override { return "TavimoBannerHost"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onAdded(rt::Event& e);
    void onRemoved(rt::Event& e);
    // Resets the scale, sizes the placeholder and shows the strip; the design numbers follow the
    // orientation seen before or after the reset.
    void place(bool designBeforeReset);

    std::shared_ptr<rt::DisplayObject> _btn;
};
