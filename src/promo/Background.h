#pragma once
// A banner background from the auth reply: horizontal 780 x 300 or vertical 300 x 780.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/MovieClip.h"

class LoadThumb;

class Background : public rt::MovieClip {
public:
    static constexpr double LONG_SIDE = 780;
    static constexpr double SHORT_SIDE = 300;

    // type "horizontal" takes the reply's "image_h", any other type its "image_v".
    Background(const std::string& type, const nlohmann::json& b);
    ~Background() override;

    [[nodiscard]] bool horizontal() const { return _horizontal; }
    [[nodiscard]] std::string typeName() const override { return "Background"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    bool _horizontal = true;
    std::unique_ptr<LoadThumb> _loader;
};
