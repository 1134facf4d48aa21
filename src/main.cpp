// purrwick: reads the command line, picks the random seed, registers the game's classes, picks
// a backend and hands it the game's root factory and sound bank.
#include <iostream>
#include <string>

#include "runtime/Random.h"
#include "app/Registration.h"
#include "app/Root.h"
#include "art/sound/SoundBank.h"
#include "backend/Options.h"
#include "backend/SoundSource.h"
#include "backend/headless/HeadlessBackend.h"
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
    // The session seeds its own random source with it.
    if (!options.seed) options.seed = rt::freshSeed();
    app::registerAll();

    if (!options.headless) {
        const int code = backend::runSdl(options, app::createRoot, {art::soundNames(), art::synthesize});
        if (code != backend::EXIT_NO_DISPLAY) return code;
        std::cerr << "no display: running headless\n";
    }
    return backend::runHeadless(options, app::createRoot);
}
