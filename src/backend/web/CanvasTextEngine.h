#pragma once
// Text fields measured and laid out by the browser: the page shapes with the canvas's own text
// functions and breaks lines where the language allows (web_text.js); this side keeps one layout
// per field, made again only when what it shows changes.
#include <memory>

#include "runtime/TextField.h"

namespace backend {

class CanvasTextEngine : public rt::TextEngine {
public:
    CanvasTextEngine();
    ~CanvasTextEngine() override;
    CanvasTextEngine(const CanvasTextEngine&) = delete;
    CanvasTextEngine& operator=(const CanvasTextEngine&) = delete;

    rt::TextMetrics measure(const rt::TextField& field) override;
    std::optional<rt::Rect> charBoundaries(const rt::TextField& field, int index) override;
    int charIndexAtPoint(const rt::TextField& field, rt::Point local) override;
    void setLanguage(const std::string& tag) override;

    // The page's handle of the field's layout (for drawing it), made if need be.
    int layoutOf(const rt::TextField& field);

    static CanvasTextEngine& shared();  // the page's; its session measures with it

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
