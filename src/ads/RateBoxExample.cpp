#include "ads/RateBoxExample.h"

namespace {
RateBoxExample* current = nullptr;
}

RateBoxExample::RateBoxExample(std::optional<std::string> appId) : _appId(std::move(appId)) { current = this; }

RateBoxExample::~RateBoxExample() {
    if (current == this) current = nullptr;
}

void RateBoxExample::enableInlineStoreView() { _inlineStoreView = true; }

RateBoxExample* RateBoxExample::ins() { return current; }
