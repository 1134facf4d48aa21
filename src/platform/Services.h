#pragma once

#include "platform/Device.h"
#include "platform/Settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The services are held by pointer so that this header stays light: include the interface
// you call (platform/Http.h, platform/Store.h, ...) where you call it.
class Store;
class Files;
class HttpClient;
class ImageDecoder;
class Links;
class AdSdk;
class AdvertisingId;
class AppRater;
class PromoBridge;
class DeviceCapabilities;

enum class AdsMode { None, Simulated };

struct PlatformConfig {
    std::optional<std::filesystem::path> dataDir;  // --data-dir; else the per-user folders
    bool offline = false;                          // --offline
    std::string languageOverride;                  // --lang
    AdsMode ads = AdsMode::None;                   // --ads
    bool headless = false;                         // --headless: links are reported, not opened
    ScreenInfo screen;
    BuildSettings settings;  // after --set and the URL options
    // Where the store tells of problems the player should know of (progress not kept, a
    // record that cannot be read); typically the log.
    std::function<void(const std::string&)> report;
};

// Every outside-world service the game uses, owned in one place. poll() is called once
// per tick and delivers every completion and extension event of that tick.
struct Services {
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    BuildSettings settings;
    std::unique_ptr<Store> store;
    std::unique_ptr<Files> files;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<ImageDecoder> images;
    std::unique_ptr<Device> device;
    std::unique_ptr<Links> links;
    std::unique_ptr<AdSdk> adSdk;
    std::unique_ptr<AdvertisingId> advertisingId;
    std::unique_ptr<AppRater> appRater;
    std::unique_ptr<PromoBridge> promoBridge;
    std::unique_ptr<DeviceCapabilities> deviceCapabilities;

    void poll();
};

// The desktop program's services: files and store on disk (store in <data>/store, or
// <XDG data home>/purrwick/store), curl HTTP or offline, honest unsupported extensions, or
// simulated ads, advertising id and rater with AdsMode::Simulated.
std::unique_ptr<Services> makeDesktopServices(const PlatformConfig& config);

// The extensions every program's services share: with AdsMode::Simulated simulated ads,
// advertising id and rater (its record in s.store, so install the store first), otherwise honest
// unsupported ones; no promotion bridge; the capabilities of the configured screen.
void installExtensions(Services& s, const PlatformConfig& config);

// Test services: memory store and files, scripted HTTP, a fake device and links, and the
// simulated extensions. Reach the fakes with the accessors below.
std::unique_ptr<Services> makeFakeServices(BuildSettings settings = {});

// The services of the current run, which the program or a test fixture sets; null before that.
Services* services();
void setServices(Services* services);
// Where services() keeps its pointer. This layer knows no run: the game points it into the
// current context at start-up, so each run (and each test's context) has its own; until then
// one pointer serves the process, and services set by then move to the new place.
struct ServicesHome {
    Services* (*get)() = nullptr;
    void (*set)(Services*) = nullptr;
};
void setServicesHome(ServicesHome home);

}  // namespace platform
