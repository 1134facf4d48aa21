#pragma once
// A fresh run of the program on the same services, as after a restart on the same device: a
// context of its own (nothing of the earlier run in it) with the services installed in it.
#include "platform/FakeServices.h"
#include "runtime/Context.h"

namespace testsupport {

class FreshRun {
public:
    explicit FreshRun(platform::Services& services) : services_(services) {}

private:
    rt::Context context_;  // first: it outlives what the run makes
    platform::ScopedServices services_;
};

}  // namespace testsupport
