/*
 * Derives the system code and the installed and mobile flags once, at construction.
 */
#include "app/Platform.h"

#include "platform/Services.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

Platform::Platform() {
    // The first three characters name the system, so "WIN 1,2" becomes "WIN".
    _platformOS = platform::services()->device->runtimeVersion().substr(0, 3);
    // The installed-application facility is the runtime's application event source.
    _installedApp = rt::Runtime::currentOrNull() != nullptr;
    // Whatever is not one of the three desktop codes counts as mobile, even an empty string.
    _mobile = _platformOS.find("WIN") == std::string::npos && _platformOS.find("MAC") == std::string::npos &&
              _platformOS.find("LNX") == std::string::npos;
    rt::log(std::string("[Platform]   ") + (_installedApp ? "INSTALLED" : "BROWSER") + ", " +
            (_mobile ? "MOBILE" : "DESKTOP") + ", " + _platformOS);
}
