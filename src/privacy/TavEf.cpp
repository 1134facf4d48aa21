#include "privacy/TavEf.h"

#include "runtime/Context.h"

namespace {
struct CommandRunnerSlot {
    TavEf::CommandRunner run;
};
}  // namespace

TavEf::CommandRunner& TavEf::commandRunner() { return rt::contextual<CommandRunnerSlot>().run; }

// A copy runs, so that an interpreter that goes away during the list does not pull the runner
// out from under it.
void TavEf::runCommands(const std::string& list) {
    if (auto run = commandRunner()) run(list);
}

void TavPopup::dispose() {
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

TavEf::TavEf() { addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavEf::hndDown); }

TavEf::~TavEf() { removeListenersOf(this); }

void TavEf::dispose() {
    _disposed = true;
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavEf::hndDown);
}

void TavEf::hndDown(rt::MouseEvent&) {
    // A command may end the popup and with it this element: keep it alive until done.
    auto self = shared_from_this();
    clicked = true;
    if (!onPress.empty()) runCommands(onPress);
}

bool TavEf::setProperty(const std::string& name, const GlobalValue& value) {
    if (name == "onStart") {
        auto self = shared_from_this();
        runCommands(popupprops::asText(value));
        return true;
    }
    if (name == "onPress") {
        onPress = popupprops::asText(value);
        return true;
    }
    if (name == "onEf") {
        _onEf = popupprops::asText(value);
        return true;
    }
    if (name == "clicked") {
        clicked = popupprops::asBool(value);
        return true;
    }
    return false;
}

std::optional<GlobalValue> TavEf::getProperty(const std::string& name) {
    if (name == "clicked") return someValue(clicked);
    if (name == "onEf") return someValue(_onEf);
    if (name == "onPress") return someValue(onPress);
    return std::nullopt;
}
