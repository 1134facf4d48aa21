#pragma once
// Pictures in popups: shared bitmaps and vector art by name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "privacy/TavEf.h"
#include "runtime/Bitmap.h"

// The pictures popups may name; each bitmap is made once and shared.
class TavPicBase {
public:
    static TavPicBase& INS();
    // "BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown"; null for other names.
    [[nodiscard]] std::shared_ptr<rt::BitmapData> getPic(const std::string& name);
    // A new clip of "VecBgHoney" or "VecBgBlue"; null for other names.
    [[nodiscard]] std::shared_ptr<rt::MovieClip> getVec(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<rt::BitmapData>> _pics;
};

class TavPicture : public TavEf {
public:
    TavPicture();
    std::shared_ptr<rt::Bitmap> bmp;

    void setDefPic(const std::string& name);
    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavPicture"; }

private:
    void applySize();
    std::optional<double> _width, _height;
};

class TavVector : public TavEf {
public:
    std::shared_ptr<rt::MovieClip> mc;

    void setDefPic(const std::string& name);
    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavVector"; }

private:
    void applySize();
    std::optional<double> _width, _height;
};
