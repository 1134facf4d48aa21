#pragma once

#include "platform/Device.h"

#include <cmath>

namespace platform {

// Physical screen facts.
class DeviceCapabilities {
public:
    virtual ~DeviceCapabilities() = default;
    // Told the app's logical stage size once, before the first question.
    virtual void initialize(int /*stageWidth*/, int /*stageHeight*/) {}
    // The screen's diagonal in inches; 0 when unknown.
    [[nodiscard]] virtual double screenInches() const = 0;
    [[nodiscard]] virtual bool isTablet() const = 0;
};

// A desktop knows its screen's size from pixels and DPI, and is never a tablet.
class DesktopDeviceCapabilities : public DeviceCapabilities {
public:
    explicit DesktopDeviceCapabilities(ScreenInfo screen) : screen_(screen) {}
    [[nodiscard]] double screenInches() const override {
        if (screen_.dpi <= 0) return 0.0;
        return std::hypot(double(screen_.widthPixels), double(screen_.heightPixels)) / screen_.dpi;
    }
    [[nodiscard]] bool isTablet() const override { return false; }

private:
    ScreenInfo screen_;
};

class SimulatedDeviceCapabilities : public DeviceCapabilities {
public:
    explicit SimulatedDeviceCapabilities(double inches = 10.1, bool tablet = true) : inches_(inches), tablet_(tablet) {}
    [[nodiscard]] double screenInches() const override { return inches_; }
    [[nodiscard]] bool isTablet() const override { return tablet_; }
    void set(double inches, bool tablet) {
        inches_ = inches;
        tablet_ = tablet;
    }

private:
    double inches_;
    bool tablet_;
};

}  // namespace platform
