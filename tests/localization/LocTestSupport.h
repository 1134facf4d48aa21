/*
 * Gives the text-service tests predictable surroundings and a view of what a service keeps inside.
 * TestEnvironment owns the run's context and fake services, so it is made first; FixedTextEngine
 * then installs itself in that context, and a service built after both starts from the given
 * device language and saved choice. LocalizationTestAccess forwards to the services' inner calls
 * and lists, while makeField and fieldSize build a text field and read back the size that fitting
 * gave it. Destruction in reverse order lets the engine and the log sink unregister while the
 * context still exists.
 */
#pragma once
// Shared pieces of the text-service tests: a predictable text engine, a log recorder, a device
// with a settable store and language, and access to the services' inner state.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/LocalizationBase.h"
#include "platform/FakeServices.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

// Every character is 0.6 x size wide, every line 1.25 x size high; lines end at "\n". The
// current context (a TestEnvironment's, made before it) measures with it while it lives.
class FixedTextEngine : public rt::TextEngine {
public:
    FixedTextEngine() { rt::setTextEngine(this); }
    ~FixedTextEngine() override {
        // Clears the engine only while this one is still installed, so that an engine set later in
        // the same context stays in place.
        if (&rt::textEngine() == this) rt::setTextEngine(nullptr);
    }
    FixedTextEngine(const FixedTextEngine&) = delete;
    FixedTextEngine& operator=(const FixedTextEngine&) = delete;

    // "Nästa" at size 20 measures 5 x 0.6 x 20 = 60 wide and 25 high. A field without a size
    // counts as 12, a size below 1 counts as 1, and empty text still has one line.
    rt::TextMetrics measure(const rt::TextField& field) override {
        double size = field.getTextFormat().size.value_or(12);
        if (size < 1) size = 1;
        const std::string text = field.text();
        int lines = 1;
        std::size_t widest = 0, current = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++lines;
                current = 0;
            } else if ((c & 0xC0) != 0x80) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so "ä"
                // counts once although it takes two bytes.
                widest = std::max(widest, ++current);
            }
        }
        return {static_cast<double>(widest) * 0.6 * size, lines * 1.25 * size, lines};
    }
    std::optional<rt::Rect> charBoundaries(const rt::TextField&, int) override { return std::nullopt; }
    int charIndexAtPoint(const rt::TextField&, rt::Point) override { return -1; }
};

// Keeps every log line written during its lifetime. The sink holds a pointer to this object, hence
// no copies and the removal in the destructor.
class LogCapture {
public:
    LogCapture() : id_(rt::addLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~LogCapture() { rt::removeLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts whole lines that are equal to the argument; a line that merely contains it does not
    // count.
    [[nodiscard]] int count(std::string_view line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

// A fresh run on fake services with a settable device language and saved choice, for the scope.
class TestEnvironment {
public:
    // The saved choice has to be in the store before a service is constructed, since services read
    // it while starting.
    explicit TestEnvironment(std::string deviceLanguage = "en", std::optional<std::string> saved = std::nullopt)
        : services_(platform::makeFakeServices()), scope_(*services_), store(platform::fakeStore(*services_)) {
        platform::fakeDevice(*services_).language = std::move(deviceLanguage);
        if (saved) {
            store.set("localization", "loc", *saved);
            store.flush("localization");
        }
    }

    [[nodiscard]] std::optional<std::string> saved() {
        const auto v = store.get("localization", "loc");
        if (!v || !v->is_string()) return std::nullopt;
        return v->get<std::string>();
    }

private:
    rt::Context context_;  // first: the run's state, ended last
    std::unique_ptr<platform::Services> services_;
    platform::ScopedServices scope_;

public:
    // Refers into services_, so it is declared after it: members are initialised in the order of
    // their declaration.
    platform::MemoryStore& store;
};

// The list sizes and the per-field records come from different containers, so a field can leave a
// redraw list and still have its record.
struct LocalizationTestAccess {
    static void parse(LocalizationDictionary& d, std::string_view text) { d.parseAndFillDic(text); }
    static void setReserve(LocalizationDictionary& d, std::string_view file) { d.reserveDictionary(file); }
    static void checkForError(const LocalizationDictionary& d, const std::vector<std::string>& keys) {
        d.checkForError(keys);
    }
    static void generateConstByTrace(LocalizationDictionary& d) { d._generateConstByTrace = true; }
    static bool generatesConst(const LocalizationDictionary& d) { return d._generateConstByTrace; }
    static const std::map<std::string, std::string>& dic(const LocalizationDictionary& d) { return d._dic; }

    static void changeLang(LocalizationBase& l, const LocLanguagePtr& lang) { l.changeLang(lang); }
    static void addLanguage(LocalizationBase& l, std::string_view file, const std::string& iconLabel,
                            const std::string& shortCode, const std::string& longName) {
        l.addLanguage(file, iconLabel, shortCode, longName);
    }
    static void addLanguageTable(LocalizationBase& l, const std::string& setName) { l.addLanguageTable(setName); }
    static int claclLen(LocalizationBase& l, const TextFieldPtr& tf, const rt::TextFormat& f) {
        return l.claclLen(tf, f);
    }
    static std::size_t redrawListSize(const LocalizationBase& l) { return l._redrawList.size(); }
    static std::size_t redrawAreasSize(const LocalizationBase& l) { return l._redrawListAreas.size(); }
    // Returns a copy of the record, which does not follow later changes; nullopt means that the
    // field has none in this service.
    static std::optional<LocalizationBase::KeyedTextRecord> keyed(const LocalizationBase& l, const TextFieldPtr& tf) {
        const auto it = l._redrawListParam.find(tf);
        if (it == l._redrawListParam.end()) return std::nullopt;
        return it->second;
    }
    static std::optional<LocalizationBase::FreeTextRecord> freeText(const LocalizationBase& l, const TextFieldPtr& tf) {
        const auto it = l._redrawListParamAreas.find(tf);
        if (it == l._redrawListParamAreas.end()) return std::nullopt;
        return it->second;
    }
    static const std::map<std::string, LocalizationBase::RedrawStackEntry>& redrawStack(const LocalizationBase& l) {
        return l._redrawStack;
    }
};

// A text field of the given box and font size, placed at y.
inline TextFieldPtr makeField(double w, double h, double size, double y = 0) {
    auto tf = std::make_shared<rt::TextField>();
    tf->setBoxSize(w, h);
    rt::TextFormat f;
    f.size = size;
    tf->setDefaultTextFormat(f);
    tf->setY(y);
    return tf;
}

// A field without a size gives -1, which no real size equals.
inline double fieldSize(const rt::TextField& tf) { return tf.getTextFormat().size.value_or(-1); }
