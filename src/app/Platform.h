#pragma once
// What kind of runtime and device the game runs on, logged once.
#include <string>

class Platform {
public:
    Platform();
    [[nodiscard]] const std::string& platformOS() const { return _platformOS; }
    [[nodiscard]] bool installedApp() const { return _installedApp; }
    [[nodiscard]] bool mobile() const { return _mobile; }

private:
    std::string _platformOS;
    bool _installedApp = false;
    bool _mobile = false;
};
