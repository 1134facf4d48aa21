#pragma once
// One banner icon: a game's picture that opens the game's store page when tapped.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/MovieClip.h"

class LoadThumb;

class Frame1 : public rt::MovieClip {
public:
    // What a tap on the icon runs: the banner click report, given the icon's ids and store link.
    using ClickReport = void (*)(const std::string& gameId, const std::string& deviceId, const std::string& campaignId,
                                 const std::string& masterId, const std::string& marketUrl);

    // Starts loading the picture `icon` into `thumb`.
    static std::shared_ptr<Frame1> make(std::string game_id, const std::string& icon, std::string udid,
                                        std::string campaign_id, std::string market, std::int32_t master_id,
                                        double size, ClickReport report);
    Frame1(std::string game_id, std::string udid, std::string campaign_id, std::string market, std::int32_t master_id,
           double size, ClickReport report);
    ~Frame1() override;

    [[nodiscard]] const std::string& game_id() const { return _game_id; }
    [[nodiscard]] const std::string& campaign_id() const { return _campaign_id; }
    [[nodiscard]] const std::string& market() const { return _market; }
    [[nodiscard]] double size() const { return _size; }
    [[nodiscard]] std::shared_ptr<rt::MovieClip> thumb() const { return _thumb; }
    // Sizes the icon, and the picture it holds or will hold, to size x size.
    void setSize(double size);

    [[nodiscard]] std::string typeName() const override { return "Frame1"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onPointerUp(rt::Event& e);
    void onPictureAdded(rt::Event& e);
    void drawHitArea();

    std::string _game_id;
    std::string _campaign_id;
    std::string _udid;
    std::string _market;
    std::int32_t _master_id = 0;
    double _size = 0;
    ClickReport _report = nullptr;
    std::shared_ptr<rt::MovieClip> _thumb;
    std::unique_ptr<LoadThumb> _loader;
};
