#pragma once
// A text box: plain or rich text, formats, box size, laid-out size and line metrics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };

// Unset fields inherit from the field's default format.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<TextAlign> align;
    std::optional<double> leading;   // extra pixels between lines
    std::optional<std::string> url;  // a link; "event:xyz" sends a TextEvent LINK with "xyz"
    // Fields set in `over` win.
    [[nodiscard]] TextFormat merged(const TextFormat& over) const;
    bool operator==(const TextFormat&) const = default;
};

// A stretch of text with one resolved format.
struct TextRun {
    std::string text;  // UTF-8; "\n" is a line break
    TextFormat format;
    bool operator==(const TextRun&) const = default;
};

class TextField;

// What the renderer's text engine answers about a field's layout.
struct TextMetrics {
    double textWidth = 0;   // widest line, pixels
    double textHeight = 0;  // all lines
    int numLines = 1;
};

// Measures and hit-tests text. Whoever builds a context gives it the engine it measures with
// (a session the one its backend draws with); without one a rough fixed-advance estimate
// keeps runtime-only tests working.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual TextMetrics measure(const TextField& field) = 0;
    // Box of the character at a UTF-16 index, in the field's coordinates; none when out of range.
    virtual std::optional<Rect> charBoundaries(const TextField& field, int index) = 0;
    // UTF-16 index of the character at a local point, or -1.
    virtual int charIndexAtPoint(const TextField& field, Point local) = 0;
    // The language the texts are in (a tag such as "zh-cn" or "ja"): scripts shared by several
    // languages, Han above all, are drawn in that language's letter forms.
    virtual void setLanguage(const std::string& /*tag*/) {}
};
// The engine of the current context (it stays its caller's); fields measure again.
void setTextEngine(TextEngine* engine);
[[nodiscard]] TextEngine& textEngine();
// Tells the current context's text engine (this one and any set later) the language of the
// texts shown; fields measure again.
void setTextLanguage(const std::string& tag);
[[nodiscard]] const std::string& textLanguage();

enum class TextFieldAutoSize { None, Left, Center, Right };

class TextField : public InteractiveObject {
public:
    // Gutter between the box and the text, as the authoring tools lay it out.
    static constexpr double GUTTER = 2.0;

    TextField();

    [[nodiscard]] std::string text() const;  // plain text of every run
    void setText(const std::string& text);   // one run in the default format
    void appendText(const std::string& text);
    // Rich text subset: <b>, <i>, <u>, <font color="#RRGGBB" size="N" face="...">, <a href="...">,
    // <br>, <p align="...">; entities &amp; &lt; &gt; &quot; &apos; &#N;. Unknown tags are dropped,
    // never passed on.
    [[nodiscard]] std::string htmlText() const;
    void setHtmlText(const std::string& html);

    [[nodiscard]] const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies f to UTF-16 range [begin, end) (end -1: to the end) of the current text.
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    [[nodiscard]] TextFormat getTextFormat(int begin = -1, int end = -1) const;
    [[nodiscard]] const std::vector<TextRun>& runs() const { return runs_; }

    // Box size (not scaled). Text beyond it is clipped when drawn.
    [[nodiscard]] double boxWidth() const { return boxWidth_; }
    [[nodiscard]] double boxHeight() const { return boxHeight_; }
    void setBoxSize(double w, double h);

    [[nodiscard]] bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    [[nodiscard]] bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    [[nodiscard]] TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);
    [[nodiscard]] bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }

    // Laid-out size and lines (measured by the text engine, cached until the content changes).
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] double textHeight() const;
    [[nodiscard]] int numLines() const;
    [[nodiscard]] int length() const;  // UTF-16 code units
    [[nodiscard]] std::optional<Rect> getCharBoundaries(int index) const;
    [[nodiscard]] int getCharIndexAtPoint(double x, double y) const;
    // Link under a local point ("" for none).
    [[nodiscard]] std::string linkAt(Point local) const;

    void setWidth(double w) override;   // box width
    void setHeight(double h) override;  // box height
    [[nodiscard]] std::string typeName() const override { return "TextField"; }
    [[nodiscard]] Rect contentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    [[nodiscard]] bool hitTestContent(Point local, bool shape) const override;

private:
    void setRuns(std::vector<TextRun> runs);
    void changed();
    void applyAutoSize();
    const TextMetrics& metrics() const;
    TextFormat defaultFormat_;
    std::vector<TextRun> runs_;
    double boxWidth_ = 100, boxHeight_ = 100;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    mutable std::optional<TextMetrics> metrics_;
    mutable std::uint64_t metricsEngine_ = 0;  // engine generation the metrics came from
};

}  // namespace rt
