#pragma once
// The one text engine: lays out text fields with Pango, for measurement and drawing alike.
#include <memory>

#include "runtime/TextField.h"

namespace render {

class PangoTextEngine : public rt::TextEngine {
public:
    PangoTextEngine();  // installs itself with rt::setTextEngine
    ~PangoTextEngine() override;
    rt::TextMetrics measure(const rt::TextField& field) override;
    std::optional<rt::Rect> charBoundaries(const rt::TextField& field, int index) override;
    int charIndexAtPoint(const rt::TextField& field, rt::Point local) override;

    // The shared instance the renderer uses (created on first use).
    static PangoTextEngine& shared();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
