/*
 * Hasher folds values byte by byte into one 64-bit state, and the free functions feed it whole
 * drawings, formats and filter lists. The wider add overloads reduce their argument to the 64-bit
 * one, so the result depends on both the values and their order.
 */
#pragma once
// Hashes of what an object draws, so that equal content can share one raster.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/Filters.h"
#include "runtime/Graphics.h"
#include "runtime/TextField.h"

namespace rt {

// FNV-1a over the values fed in.
class Hasher {
public:
    void add(std::uint64_t v) {
        // Shifting takes the lowest byte first whatever the machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (i * 8)) & 0xFF;
            h_ *= 0x100000001b3ULL;
        }
    }
    void add(double d) {
        if (d == 0) d = 0;  // -0 and 0 draw the same
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        add(bits);
    }
    void add(bool b) { add(std::uint64_t{b}); }
    void add(std::uint32_t v) { add(std::uint64_t{v}); }
    void add(const std::string& s) {
        // The length marks where the text ends: without it "ab" then "c" would hash like "a" then
        // "bc".
        add(std::uint64_t{s.size()});
        for (unsigned char ch : s) {
            h_ ^= ch;
            h_ *= 0x100000001b3ULL;
        }
    }
    template <class T>
    void add(const std::optional<T>& o) {
        add(o.has_value());
        if (o) add(*o);
    }
    void add(const rt::Matrix& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(v);
    }
    [[nodiscard]] std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void hashCommands(Hasher& h, const rt::Graphics& g);
void hashFormat(Hasher& h, const rt::TextFormat& f);
void hashFilters(Hasher& h, const rt::FilterList& filters);

}  // namespace rt
