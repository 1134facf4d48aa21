#pragma once
// Names the app and the operating system for the consent server's settings request.
#include <string>

class PlatformPrivacy {
public:
    PlatformPrivacy();
    std::string platformOS;
    std::string applicationID = "none";
    bool mobile = false;
};
