#pragma once
// Classes looked up by name at run time: "does this class exist" and its single instance.
#include <any>
#include <functional>
#include <string>
#include <string_view>

class ClassRegistry {
public:
    // getInstance returns a T* wrapped in std::any.
    static void add(const std::string& name, std::function<std::any()> getInstance);
    static void remove(const std::string& name);
    [[nodiscard]] static bool exists(std::string_view name);

    // The instance registered under name, or null when missing or of another type.
    template <class T>
    [[nodiscard]] static T* instance(std::string_view name) {
        std::any a = get(name);
        if (auto* p = std::any_cast<T*>(&a)) return *p;
        return nullptr;
    }

private:
    static std::any get(std::string_view name);
};
