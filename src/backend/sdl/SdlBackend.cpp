#include "backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

#include "backend/DesktopPlatform.h"
#include "backend/FramePacer.h"
#include "backend/ScriptRunner.h"
#include "backend/sdl/SdlAudioSink.h"
#include "backend/sdl/SdlInput.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace backend {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL_Init and SDL_Quit around one run.
struct SdlSession {
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    ~SdlSession() { SDL_Quit(); }
};

// True when the renderer is OpenGL drawn by one of Mesa's CPU rasterisers (no GPU, e.g. a virtual
// display): its full-window quad per frame costs ten times what SDL's own software path does.
bool onSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(cpu) != std::string_view::npos) return true;
    return false;
}

class Window : private ScriptHost {
public:
    Window(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int run();

private:
    bool open();
    void pumpEvents();
    void fitOutput();
    void draw();
    void present(const std::vector<rt::Rect>& dirty);
    void presentToSurface(SDL_Surface* surface, const std::vector<rt::Rect>& dirty);
    // Opens the script named on the command line; false (with the message printed) when it
    // cannot be read.
    bool openScript();

    rt::Runtime& runtime() override { return session_->runtime(); }
    LogTap& log() override { return session_->log(); }
    bool networkIdle() override { return session_->networkIdle(); }
    bool writeScreenshot(const std::string& path) override;

    const Options& options_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> canvas_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::unique_ptr<render::Renderer> renderer_;
    // SDL's software path: frames go straight into the window's surface (the X server's shared
    // memory), dirty rectangles only, with no renderer or texture in between. Set by open().
    bool toSurface_ = false;
    void* target_ = nullptr;  // the window surface's pixels while the renderer draws straight into them
    bool opened_;
    SdlAudioSink audio_;  // outlives the session, whose objects may stop sounds
    // Made only once the window is open: without one the caller runs headless, and the game must
    // not have started twice.
    std::unique_ptr<Session> session_;
    std::unique_ptr<InputTranslator> input_;
    bool resized_ = false;
    bool exposed_ = true;
    std::vector<SDL_Rect> updates_;
    bool drawn_ = false;  // the frame buffer shows the last tick
    // The script, when one runs: its text (a file is read whole first), the reader and the runner.
    std::istringstream scriptText_;
    std::unique_ptr<ScriptSource> scriptSource_;
    std::unique_ptr<ScriptFeed> feed_;
    std::unique_ptr<ScriptRunner> script_;
};

// Whole output pixels of a dirty rect, clipped to w x h; empty when nothing is left.
SDL_Rect pixelRect(const rt::Rect& r, int w, int h) {
    const int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.right())), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.bottom())), 0, h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

Window::Window(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds)
    : options_(options), opened_(open()), audio_(sounds) {
    if (!opened_) return;
    session_ = std::make_unique<Session>(options, makeRoot, audio_, desktopPlatform());
    input_ = std::make_unique<InputTranslator>(session_->runtime());
    fitOutput();
}

bool Window::open() {
    window_.reset(SDL_CreateWindow("Purrwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, rt::Stage::WIDTH,
                                   rt::Stage::HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) return false;
    SDL_StopTextInput();  // keys only: no input method window, no on-screen keyboard
    canvas_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    // A renderer the user picked is kept, unless it is SDL's own software one, which would only
    // copy our pixels once more on their way to the same window surface.
    const bool picked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!canvas_ || (!picked && onSoftwareGl(canvas_.get())) || isSoftwareRenderer(canvas_.get())) {
        canvas_.reset();
        // Straight to the X server's shared memory, not through the same CPU rasteriser again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        toSurface_ = SDL_GetWindowSurface(window_.get()) != nullptr;
        if (!toSurface_) return false;
    }
    int w = 0, h = 0;
    if (toSurface_) {
        const SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        w = surface->w;
        h = surface->h;
    } else
        SDL_GetRendererOutputSize(canvas_.get(), &w, &h);
    renderer_ = std::make_unique<render::Renderer>(std::max(w, 1), std::max(h, 1), options_.settings.renderThreads);
    return true;
}

// Matches the frame buffer and its texture to the window's pixels, and the pointer mapping to
// the window's size.
void Window::fitOutput() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    input_->setWindowSize(w, h);
    if (toSurface_) {
        // The surface is made again for the new size on first use; the next frame finds it.
        if (target_) {
            renderer_->drawInto(nullptr, 0);
            target_ = nullptr;
        }
        const SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        w = surface ? surface->w : 1;
        h = surface ? surface->h : 1;
        if (renderer_->width() != std::max(w, 1) || renderer_->height() != std::max(h, 1))
            renderer_->resize(std::max(w, 1), std::max(h, 1));
        exposed_ = true;
        return;
    }
    SDL_GetRendererOutputSize(canvas_.get(), &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (texture_ && renderer_->width() == w && renderer_->height() == h) return;
    renderer_->resize(w, h);
    texture_.reset(SDL_CreateTexture(canvas_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    exposed_ = true;
}

void Window::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            // The texture's contents are gone: upload the whole frame again.
            texture_.reset();
            resized_ = true;
        }
        input_->handle(event);
    }
    // A drag of the window's edge sends many sizes; the frame is rebuilt once per tick.
    if (resized_) {
        resized_ = false;
        fitOutput();
    }
}

void Window::draw() {
    drawn_ = false;
    // Nothing to see: the renderer catches up with every change once the window shows again.
    if ((!toSurface_ && !texture_) || (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
        return;
    drawn_ = true;
    if (!toSurface_) {
        present(renderer_->render(session_->runtime().stage()));
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) return;
    if (surface->w != renderer_->width() || surface->h != renderer_->height()) {
        // Resized since the last frame: the next one is drawn at the new size.
        fitOutput();
        return;
    }
    // Our pixels are opaque XRGB, the layout of a 24- or 32-bit X window: such a surface is drawn
    // into directly. SDL makes a new one when the window's size changes, so it is checked each
    // frame before anything is drawn.
    const Uint32 format = surface->format->format;
    const bool same =
        (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(surface);
    if (same && surface->pixels != target_) {
        target_ = renderer_->drawInto(surface->pixels, surface->pitch) ? surface->pixels : nullptr;
        exposed_ = true;
    } else if (!same && target_) {
        renderer_->drawInto(nullptr, 0);
        target_ = nullptr;
    }
    presentToSurface(surface, renderer_->render(session_->runtime().stage()));
}

void Window::present(const std::vector<rt::Rect>& dirty) {
    const int w = renderer_->width(), h = renderer_->height(), stride = renderer_->stride();
    const auto* pixels = reinterpret_cast<const Uint8*>(renderer_->pixels());
    for (const rt::Rect& r : dirty) {
        const SDL_Rect area = pixelRect(r, w, h);
        if (area.w <= 0 || area.h <= 0) continue;
        SDL_UpdateTexture(texture_.get(), &area, pixels + static_cast<std::ptrdiff_t>(area.y) * stride + area.x * 4,
                          stride);
    }
    if (dirty.empty() && !exposed_) return;
    exposed_ = false;
    SDL_RenderCopy(canvas_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(canvas_.get());
}

void Window::presentToSurface(SDL_Surface* surface, const std::vector<rt::Rect>& dirty) {
    const int w = renderer_->width(), h = renderer_->height(), stride = renderer_->stride();
    updates_.clear();
    if (exposed_) {
        updates_.push_back({0, 0, w, h});
    } else {
        for (const rt::Rect& r : dirty) {
            const SDL_Rect area = pixelRect(r, w, h);
            if (area.w > 0 && area.h > 0) updates_.push_back(area);
        }
    }
    if (updates_.empty()) return;
    exposed_ = false;
    if (target_ != surface->pixels) {
        // Any other layout goes through SDL's converter.
        auto* source = const_cast<std::uint32_t*>(renderer_->pixels());
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> wrapped(
            SDL_CreateRGBSurfaceWithFormatFrom(source, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        if (!wrapped) return;
        for (SDL_Rect area : updates_) {
            SDL_Rect target = area;
            SDL_BlitSurface(wrapped.get(), &area, surface, &target);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_.get(), updates_.data(), static_cast<int>(updates_.size()));
}

bool Window::writeScreenshot(const std::string& path) {
    if (!drawn_) {
        // A hidden window drew nothing: compose the picture now, and the whole window once it shows.
        renderer_->render(session_->runtime().stage());
        exposed_ = true;
        drawn_ = true;
    }
    return renderer_->writePng(path);
}

bool Window::openScript() {
    if (options_.script.empty()) return true;
    if (options_.script == "-") {
        // The clock goes on while standard input has no next line yet.
        feed_ = std::make_unique<PolledFeed>(0, "<stdin>");
    } else {
        std::string text, error;
        if (!readScriptFile(options_.script, text, error)) {
            std::cerr << error << std::endl;
            return false;
        }
        scriptText_.str(std::move(text));
        scriptSource_ = std::make_unique<ScriptSource>(scriptText_, options_.script);
        feed_ = std::make_unique<SourceFeed>(*scriptSource_);
    }
    script_ = std::make_unique<ScriptRunner>(static_cast<ScriptHost&>(*this), *feed_);
    return true;
}

int Window::run() {
    if (!opened_ || (!toSurface_ && !texture_)) {
        std::cerr << "purrwick: cannot open a window: " << SDL_GetError() << std::endl;
        return EXIT_NO_DISPLAY;
    }
    if (!session_->startError().empty()) {
        std::cerr << "purrwick: " << session_->startError() << std::endl;
        return EXIT_BAD_INPUT;
    }
    if (!openScript()) return EXIT_BAD_INPUT;
    rt::Runtime& runtime = session_->runtime();
    FramePacer pacer(FramePacer::Clock::now());
    // The script's input joins the player's, on the same tick; when the script ends the window
    // stays open until it is closed, the game exits or --ticks is reached.
    bool scripting = script_ != nullptr;
    int scriptCode = 0;
    for (;;) {
        if (!runtime.unpaced()) std::this_thread::sleep_until(pacer.due());
        pacer.ticked(FramePacer::Clock::now(), runtime.stage().frameRate());
        pumpEvents();
        input_->flush();
        if (scripting) {
            const ScriptRunner::Next next = script_->advance();
            if (next == ScriptRunner::Next::Stop) {
                scriptCode = script_->exitCode();
                break;
            }
            if (next == ScriptRunner::Next::Ended) scripting = false;
        }
        runtime.tick();
        if (scripting) script_->ticked();
        audio_.update();
        draw();
        // A closed window has had its one tick with EXITING.
        if (input_->quitRequested() || runtime.exitRequested() ||
            (options_.ticks && runtime.tickCount() >= *options_.ticks)) {
            if (scripting) {
                script_->interrupted();
                scriptCode = script_->exitCode();
            }
            break;
        }
    }
    if (!options_.screenshotAtEnd.empty() && !renderer_->writePng(options_.screenshotAtEnd)) {
        std::cerr << "cannot write screenshot " << options_.screenshotAtEnd << std::endl;
        return EXIT_WRITE_FAILED;
    }
    std::cout.flush();
    if (scriptCode != 0) return scriptCode;
    return runtime.exitRequested() ? runtime.exitCode() : 0;
}

}  // namespace

int runSdl(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds) {
    if (!displayNamed()) return EXIT_NO_DISPLAY;
    SdlSession sdl;
    if (!sdl.ok || SDL_GetNumVideoDisplays() <= 0) return EXIT_NO_DISPLAY;
    Window window(options, makeRoot, sounds);
    return window.run();
}

}  // namespace backend
