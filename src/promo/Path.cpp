/*
 * Builds the service's URLs by plain joining, so the configured base must end in its own slash.
 */
#include "promo/Path.h"

#include "platform/Services.h"

namespace {

std::string baseUrl() {
    auto* s = platform::services();
    return s ? s->settings.promoBaseUrl : std::string();
}

}  // namespace

std::string Path::url() { return baseUrl() + "index.php?r="; }

std::string Path::icon(const std::string& id) { return baseUrl() + "images/uploads/" + id; }
