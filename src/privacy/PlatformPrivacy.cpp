/*
 * Works out the system code, app id and device kind once, at construction, and logs the result.
 */
#include "privacy/PlatformPrivacy.h"

#include "platform/Services.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

PlatformPrivacy::PlatformPrivacy() {
    if (auto* s = platform::services(); s && s->device) {
        platformOS = s->device->runtimeVersion().substr(0, 3);
        if (auto id = s->device->appId(); !id.empty()) applicationID = id;
    }
    // What matches none of the three desktop codes counts as mobile, even the empty code left when
    // there is no device service.
    mobile = platformOS.find("WIN") == std::string::npos && platformOS.find("MAC") == std::string::npos &&
             platformOS.find("LNX") == std::string::npos;
    const bool installed = rt::Runtime::currentOrNull() != nullptr;
    rt::log(std::string("[Platform]   ") + (installed ? "INSTALLED" : "BROWSER") + ", " +
            (mobile ? "MOBILE" : "DESKTOP") + ", " + platformOS + ", APP_ID:" + applicationID);
}
