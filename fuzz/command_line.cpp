// Reads arbitrary bytes as a command line (one argument a line or NUL-separated): parsing gives options or a
// one-line reason, the same through both entry points, and accepted options make a platform
// configuration.
// fuzz-max-len: 65536
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments never hold a NUL byte: it separates them too.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\0') c = '\n';
    std::vector<std::string> args;
    std::istringstream in(text);
    for (std::string arg; std::getline(in, arg);) args.push_back(arg);

    backend::Options options;
    std::string error;
    const bool ok = backend::parseOptions(args, options, error);
    if (ok != error.empty() || error.find('\n') != std::string::npos) std::abort();

    // main() hands over argv with the program's name first.
    std::vector<const char*> argv{"purrwick"};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    backend::Options again;
    std::string againError;
    if (backend::parseOptions(static_cast<int>(args.size() + 1), argv.data(), again, againError) != ok ||
        againError != error)
        std::abort();

    if (ok) {
        if (options.script != again.script || options.logFile != again.logFile || options.ticks != again.ticks)
            std::abort();
        const platform::PlatformConfig config = backend::platformConfig(options);
        if (!options.dataDir.empty() && (!config.dataDir || config.dataDir->string() != options.dataDir)) std::abort();
    }
    return 0;
}
