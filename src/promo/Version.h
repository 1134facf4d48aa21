#pragma once
// The version of the program's side of the native promotion bridge.
class Version {
public:
    static constexpr const char* VERSION = "1.1.129";
};
