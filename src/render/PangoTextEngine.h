#pragma once
// The one text engine: lays out text fields with Pango, for measurement and drawing alike.
#include <memory>

#include "runtime/TextField.h"

struct _cairo;

namespace render {

class PangoTextEngine : public rt::TextEngine {
public:
    PangoTextEngine();
    ~PangoTextEngine() override;
    PangoTextEngine(const PangoTextEngine&) = delete;
    PangoTextEngine& operator=(const PangoTextEngine&) = delete;

    rt::TextMetrics measure(const rt::TextField& field) override;
    std::optional<rt::Rect> charBoundaries(const rt::TextField& field, int index) override;
    int charIndexAtPoint(const rt::TextField& field, rt::Point local) override;
    void setLanguage(const std::string& tag) override;

    // Glyphs that no installed font covers (drawn as the missing-glyph box).
    int unknownGlyphs(const rt::TextField& field);
    // Draws the field's text in its own coordinates (the context's matrix is the field's),
    // clipped to its box. Uses the same layout as measurement.
    void draw(_cairo* cr, const rt::TextField& field);

    // The current context's, which its renderers draw with (made on first use).
    static PangoTextEngine& current();
    // The same, made the engine the context measures with (rt::setTextEngine).
    static PangoTextEngine& measureWith();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
