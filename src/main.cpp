// purrwick: reads the command line, seeds the random source, picks a backend and runs.
#include <iostream>
#include <string>

#include "app/Random.h"
#include "app/Root.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/Options.h"
#include "backend/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    backend::Options options;
    std::string error;
    if (!backend::parseOptions(argc, argv, options, error)) {
        std::cerr << "purrwick: " << error << "\n" << backend::usage();
        return backend::EXIT_BAD_INPUT;
    }
    if (options.help) {
        std::cout << backend::usage();
        return 0;
    }
    app::seedRandom(options.seed ? *options.seed : app::freshSeed());

    if (!options.headless) {
        const int code = backend::runSdl(options);
        if (code != backend::EXIT_NO_DISPLAY) return code;
        std::cerr << "no display: running headless\n";
    }
    return backend::runHeadless(options, app::createRoot);
}
