#pragma once
// The popup container and the base of every popup element.
#include <functional>
#include <string>

#include "privacy/PopupProps.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class IPopupElement {
public:
    virtual ~IPopupElement() = default;
    virtual void dispose() = 0;
};

class IPopupEnterFramable : public IPopupElement {
public:
    [[nodiscard]] virtual const std::string& onEf() const = 0;
    virtual void setOnEf(std::string list) = 0;
};

// The parent of every element of the popup shown; "this" in descriptions.
class TavPopup : public rt::MovieClip, public IPopupElement, public PopupProps {
public:
    void dispose() override;
    [[nodiscard]] std::string typeName() const override { return "TavPopup"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};

// An element that runs commands: onStart at once, onPress at every pointer-down, onEf every frame.
class TavEf : public rt::MovieClip, public IPopupEnterFramable, public PopupProps {
public:
    // Where the elements' command lists go: the interpreter made last in this run sets it and
    // clears it as it goes; while none is set the lists are not run.
    using CommandRunner = std::function<bool(const std::string&)>;
    [[nodiscard]] static CommandRunner& commandRunner();

    TavEf();
    ~TavEf() override;

    bool clicked = false;
    std::string onPress;

    [[nodiscard]] const std::string& onEf() const override { return _onEf; }
    void setOnEf(std::string list) override { _onEf = std::move(list); }
    void dispose() override;

    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;

    [[nodiscard]] std::string typeName() const override { return "TavEf"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

protected:
    void hndDown(rt::MouseEvent& e);
    static void runCommands(const std::string& list);
    bool _disposed = false;

private:
    std::string _onEf;
};
