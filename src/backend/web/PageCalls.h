#pragma once
// What the page's side of the backend offers (web_canvas.js, web_text.js, web_page.js).
#include <cstdint>

#include <emscripten/emscripten.h>

extern "C" {
// Canvas and pictures.
void pw_canvas_init();
int pw_canvas_width();
int pw_canvas_height();
int pw_canvas_refit();
int pw_raster_new(int w, int h);
void pw_raster_free(int id);
void pw_raster_paint(int id, const double* ops, int count, double a, double b, double c, double d, double tx,
                     double ty);
void pw_raster_bitmap(int id, const std::uint32_t* pixels, int w, int h, int smooth, double a, double b, double c,
                      double d, double tx, double ty);
void pw_raster_text(int id, int layout, double boxW, double boxH, double a, double b, double c, double d, double tx,
                    double ty);
// Later paints of the picture at this opacity; another picture drawn into it at a whole-pixel place.
void pw_raster_alpha(int id, double alpha);
void pw_raster_draw(int id, int from, double x, double y, double alpha);
void pw_raster_filter(int id, int kind, std::uint32_t color, double alpha, double blurX, double blurY,
                      double strength, double dx, double dy, int inner, int knockout);
// The frame, inside `rects` rects [x, y, w, h] (none: the whole canvas): the base where
// `fromBase`, white otherwise, then the items over it. The base is made from `count` items.
void pw_compose(const double* items, int count, int fromBase, const double* rects, int rects_count);
void pw_base_make(const double* items, int count);
void pw_snapshot(const double* items, int count, int w, int h, std::uint32_t* out);
// The same composed as a PNG file of the page's (window.purrwick.files); 0 when it could not be.
int pw_file_compose(const char* name, const double* items, int count, int w, int h);

// Text.
void pw_text_language(const char* tag);
int pw_text_layout(const char* json, double* out);
void pw_text_free(int id);
int pw_text_char_box(int id, int index, double boxW, double* out);
int pw_text_char_at(int id, double x, double y, double boxW);

// The page: loop, input, parameters, log, automation.
void pw_page_start(int headless);
void pw_page_ready();
void pw_page_kick();
int pw_input_next(double* out);
double pw_now();
char* pw_page_params();
char* pw_language();
void pw_screen_size(int* out);
void pw_log_line(const char* line);
void pw_script_done(int id, int code, const char* message);
void pw_file_text(const char* name, const char* text);

// The outside world.
void pw_http_start(double id, int post, const char* url, const char* headers, const char* body, int bodyLen,
                   int timeoutMs, double maxBytes);
void pw_http_cancel(double id);
char* pw_store_read(const char* name);
char* pw_store_write(const char* name, const char* text);
char* pw_store_remove(const char* name);
char* pw_store_usable();
int pw_open_link(const char* url);
int pw_audio_has(const char* name);
void pw_audio_load(const char* name, const std::int16_t* samples, int count, int rate, int channels);
void pw_audio_play(double channel, const char* name, int loops, double volume);
void pw_audio_stop(double channel);
void pw_audio_volume(double channel, double volume);
int pw_audio_playing(double channel);
}

// Input kinds of pw_input_next.
namespace backend::page {
enum InputKind { NONE = 0, DOWN = 1, UP = 2, MOVE = 3, KEY_DOWN = 4, KEY_UP = 5, ACTIVATE = 6, DEACTIVATE = 7 };
}
