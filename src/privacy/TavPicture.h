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
    // The pictures of the current run.
    static TavPicBase& INS();
    // "BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown"; null for other names.
    [[nodiscard]] std::shared_ptr<rt::BitmapData> getPic(const std::string& name);
    // A new clip of "VecBgHoney" or "VecBgBlue"; null for other names.
    [[nodiscard]] std::shared_ptr<rt::MovieClip> getVec(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<rt::BitmapData>> _pics;
};

// What both kinds of picture share: the picture is named and sized by the description.
class TavSizedPicture : public TavEf {
public:
    virtual void setDefPic(const std::string& name) = 0;
    bool setProperty(const std::string& name, const GlobalValue& value) override;

protected:
    virtual void applySize() = 0;
    std::optional<double> _width, _height;
};

class TavPicture : public TavSizedPicture {
public:
    TavPicture();
    std::shared_ptr<rt::Bitmap> bmp;

    void setDefPic(const std::string& name) override;
    void dispose() override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavPicture"; }

private:
    void applySize() override;
};

class TavVector : public TavSizedPicture {
public:
    std::shared_ptr<rt::MovieClip> mc;

    void setDefPic(const std::string& name) override;
    void dispose() override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavVector"; }

private:
    void applySize() override;
};
