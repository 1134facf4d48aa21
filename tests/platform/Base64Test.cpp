/*
 * Checks Base64 encoding and decoding against known pairs, round trips and malformed text that
 * must give no value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Base64.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, KnownTextsEncodeAndDecode) {
    // Lengths 0 to 6 go through each padding form twice or more: none, one and two equals signs.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(platform::toBase64(bytesOf(plain)), coded) << plain;
        EXPECT_EQ(platform::fromBase64(coded), bytesOf(plain)) << coded;
    }
}

TEST(Base64Test, EveryByteValueComesBack) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    // The three lengths leave remainders 2, 0 and 1 when divided by 3, so each padding form is
    // met. Only 256 includes the final byte, 0.
    for (std::size_t n : {std::size_t{254}, std::size_t{255}, std::size_t{256}}) {
        const std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(platform::fromBase64(platform::toBase64(part)), part) << n;
    }
}

TEST(Base64Test, BrokenTextIsRefused) {
    // Covers short, missing and excess padding, data after padding, a character outside the
    // alphabet, and a space.
    for (std::string_view bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v!A==", "Zg==Zg==", "Zm 9v"})
        EXPECT_FALSE(platform::fromBase64(bad).has_value()) << bad;
}

}  // namespace
