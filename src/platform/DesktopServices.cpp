// The desktop program's services; not part of the browser build, which has its own.
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "platform/Links.h"
#include "platform/Store.h"

#include "platform/CurlHttpClient.h"
#include "platform/DesktopFiles.h"
#include "platform/FileStore.h"
#include "platform/OfflineHttpClient.h"
#include "platform/Services.h"

namespace platform {

// Everything made here is owned by the returned Services. A new service that extensions rely on
// has to be set before the last step.
std::unique_ptr<Services> makeDesktopServices(const PlatformConfig& config) {
    auto s = std::make_unique<Services>();
    s->settings = config.settings;
    // With data folder /x the store lives in /x/store, beside the /x/private that DesktopFiles
    // uses; without one, both start from the same default base.
    const std::filesystem::path base = config.dataDir ? *config.dataDir : DesktopFiles::defaultBaseDirectory();
    s->store = std::make_unique<FileStore>(base / "store", config.report);
    s->files = std::make_unique<DesktopFiles>(config.dataDir);
    if (config.offline)
        s->http = std::make_unique<OfflineHttpClient>();
    else
        s->http = std::make_unique<CurlHttpClient>();
    s->images = std::make_unique<ImageDecoder>();
    s->device = std::make_unique<DesktopDevice>(config.screen, config.languageOverride);
    if (config.headless)
        s->links = std::make_unique<ReportedLinks>(config.report);
    else
        s->links = std::make_unique<DesktopLinks>();
    // Runs after the store, files, HTTP, images, device and links are set, so the extensions
    // receive a bundle that already has them.
    installExtensions(*s, config);
    return s;
}

}  // namespace platform
