// Interstitial pictures, one-shot thumbnails and the installed-games store.
#include <gmock/gmock.h>

#include "PromoFixture.h"
#include "platform/Images.h"
#include "promo/LoadThumb.h"
#include "promo/PicLoader.h"
#include "promo/PromoFiles.h"

using ::testing::ElementsAre;

namespace {
// Makes a one-colour picture whose size the tests can recognise after loading. PNG data holds zero
// bytes, so the string is built from iterators, not from a C string.
std::string pngOf(int w, int h) {
    platform::Image img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0xFFFF8800u)};
    auto png = platform::encodePng(img);
    return std::string(png->begin(), png->end());
}
}  // namespace

TEST_F(PromoFixture, AFailingPictureIsTriedFiveTimesAtGrowingSteps) {
    PicLoader loader(false);
    const std::string url = "http://127.0.0.1:47100/promo/images/uploads/never.png";
    http().fail(url, platform::HttpErrorKind::Network);
    auto bmp = std::make_shared<rt::Bitmap>();
    loader.replaceBmd(bmp, -1, -1, url);
    std::vector<std::uint64_t> tries;
    std::size_t seen = 0;
    // The waits add up to 60 + 120 + 180 + 240 = 600 ticks, so 1200 leave room for a sixth try to
    // show itself if there were one.
    for (int i = 0; i < 1200; ++i) {
        runtime.tick();
        if (http().requests().size() > seen) {
            seen = http().requests().size();
            tries.push_back(runtime.tickCount());
        }
    }
    ASSERT_EQ(tries.size(), 5u);
    EXPECT_EQ(tries[1] - tries[0], 60u);
    EXPECT_EQ(tries[2] - tries[1], 120u);
    EXPECT_EQ(tries[3] - tries[2], 180u);
    EXPECT_EQ(tries[4] - tries[3], 240u);
    EXPECT_EQ(loader.queuedCount(), 0u);
    EXPECT_TRUE(logged("\t!!!ERROR [PicLoader] NO_INTERNET_CONNECTION\t  OR  \tWRONG_URL"));
    // Asked again, it gets five new tries.
    loader.replaceBmd(bmp, -1, -1, url);
    ticks(2);
    // The five old requests and the first new one: having given up on a URL does not block it
    // later.
    EXPECT_EQ(http().requests().size(), 6u);
}

TEST_F(PromoFixture, PicturesAreSharedCachedAndBuiltInsNeverFetched) {
    {
        PicLoader loader(false);
        auto builtin = std::make_shared<rt::Bitmap>();
        loader.replaceBmd(builtin, 30, -1, "close_default_150");
        ASSERT_TRUE(builtin->bitmapData());
        EXPECT_DOUBLE_EQ(builtin->width(), 30);

        const std::string url = "http://127.0.0.1:47100/promo/images/uploads/creative.png";
        http().respond(url, pngOf(40, 20));
        auto a = std::make_shared<rt::Bitmap>(), b = std::make_shared<rt::Bitmap>();
        // Both are asked for before the first tick, so they share one request. The first is
        // stretched from 40 x 20 to 100 x 50, while -1 leaves the second 40 wide.
        loader.replaceBmd(a, 100, 50, url);
        loader.replaceBmd(b, -1, -1, url);
        ticks(3);
        EXPECT_EQ(http().requests().size(), 1u);
        ASSERT_TRUE(a->bitmapData() && b->bitmapData());
        EXPECT_DOUBLE_EQ(a->width(), 100);
        EXPECT_DOUBLE_EQ(b->width(), 40);  // its own size
        // The cache file is named from a hash: nothing of the URL reaches the path.
        const std::string file = std::string(PicLoader::DIRECTORY) + "/" + PicLoader::convertUrl2File(url);
        EXPECT_EQ(PicLoader::convertUrl2File(url).find('/'), std::string::npos);
        EXPECT_TRUE(services->files->exists(platform::FileRoot::Private, file));
    }
    // A new loader finds the picture on disk.
    PicLoader again(false);
    auto c = std::make_shared<rt::Bitmap>();
    again.replaceBmd(c, -1, -1, "http://127.0.0.1:47100/promo/images/uploads/creative.png");
    ticks(2);
    EXPECT_TRUE(c->bitmapData());
    // Still the one request made by the first loader, whose block has ended, so this picture came
    // from the cache file.
    EXPECT_EQ(http().requests().size(), 1u);
}

TEST_F(PromoFixture, LoadThumbAddsItsPictureOnceAndLogsFailures) {
    auto clip = std::make_shared<rt::DisplayObjectContainer>();
    http().respond("http://x/icon.png", pngOf(8, 8));
    std::shared_ptr<rt::DisplayObject> told;
    LoadThumb::iconLoadedUpdBanner() = [&](const std::shared_ptr<rt::DisplayObject>& i) { told = i; };
    auto icon = std::make_shared<rt::DisplayObjectContainer>();
    LoadThumb thumb, bg, broken;
    thumb.load("http://x/icon.png", clip, false, false, 64, icon);
    bg.load("http://x/icon.png", clip, true, true);
    broken.load("http://x/missing.png", clip);
    ticks(2);
    LoadThumb::iconLoadedUpdBanner() = nullptr;
    ASSERT_EQ(clip->numChildren(), 2);
    EXPECT_EQ(told, icon);
    EXPECT_DOUBLE_EQ(clip->getChildAt(0)->width(), 64);
    EXPECT_DOUBLE_EQ(clip->getChildAt(1)->width(), 780);
    EXPECT_DOUBLE_EQ(clip->getChildAt(1)->height(), 300);
    bool error = false;
    for (const auto& l : lines) error |= l.rfind("Error: ", 0) == 0;
    EXPECT_TRUE(error);
}

TEST_F(PromoFixture, InstalledGamesAreTheUnionOfEveryPlace) {
    auto& files = *services->files;
    const std::string path = "tavimoinstalledList/installedGames.str";
    promo::writeTextFile(files, platform::FileRoot::Private, path, "aaa,bbb");
    promo::writeTextFile(files, platform::FileRoot::Documents, path, "bbb,ccc");
    promo::writeTextFile(files, platform::FileRoot::Home, path, "x,yz");
    services->store->set("tavimoinstalledList", "list", "ccc");
    StorageInstalledGames store("bbb");
    EXPECT_TRUE(store.externalWrite());
    // Its own key first, then the others in the order found, without repeats: bbb, aaa, ccc. The
    // entries x and yz of the Home file do not get in.
    EXPECT_THAT(store.list(), ElementsAre("bbb", "aaa", "ccc"));
    // Its own key was there: nothing was written.
    EXPECT_EQ(promo::readTextFile(files, platform::FileRoot::Home, path), "x,yz");
    store.installedGamesRemoveThis("zzz");
    EXPECT_EQ(promo::readTextFile(files, platform::FileRoot::Home, path), "x,yz");
    // Removing a listed key rewrites all three files and the store, so Home loses its x,yz too;
    // the unknown zzz above wrote nothing.
    store.installedGamesRemoveThis("aaa");
    for (auto root : {platform::FileRoot::Private, platform::FileRoot::Documents, platform::FileRoot::Home})
        EXPECT_EQ(promo::readTextFile(files, root, path), "bbb,ccc");
    EXPECT_EQ(services->store->get("tavimoinstalledList", "list"), nlohmann::json("bbb,ccc"));
    StorageInstalledGames other("ddd");
    EXPECT_EQ(other.istalledGames(), "ccc,bbb,ddd");
}

TEST_F(PromoFixture, LengthPrefixedTexts) {
    // Two count bytes, high byte first, then the text. The largest count is therefore 65535, and a
    // text of 65536 bytes is refused.
    EXPECT_THAT(*promo::encodeText("hi"), ElementsAre(0, 2, 'h', 'i'));
    EXPECT_FALSE(promo::encodeText(std::string(65536, 'a')));
    const std::vector<std::uint8_t> shortCount = {0, 5, 'a'};
    // The count promises 5 bytes and 1 follows, so decoding refuses instead of returning a part.
    EXPECT_FALSE(promo::decodeText(shortCount));
    EXPECT_EQ(promo::readTextFile(*services->files, platform::FileRoot::Private, "none/there.str"), "");
}

// The frame's see-through window stays see-through from the cache: pictures are cached as PNG,
// never as JPEG; a JPEG an earlier version cached is still shown, then replaced by a fresh copy.
TEST_F(PromoFixture, CachedPicturesKeepTheirTransparency) {
    const std::string url = "http://127.0.0.1:47100/promo/images/uploads/frame.png";
    platform::Image frame{8, 8, std::vector<std::uint32_t>(64, 0xFFFF8800u)};
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) frame.pixels[static_cast<std::size_t>(y * 8 + x)] = 0;
    auto framePng = platform::encodePng(frame);
    ASSERT_TRUE(framePng);
    http().respond(url, std::string(framePng->begin(), framePng->end()));
    const std::string dir = std::string(PicLoader::DIRECTORY) + "/";
    auto& files = platform::fakeFiles(*services);
    {
        PicLoader loader(false);
        auto bmp = std::make_shared<rt::Bitmap>();
        loader.replaceBmd(bmp, -1, -1, url);
        ticks(3);
    }
    auto cached = files.readFile(platform::FileRoot::Private, dir + PicLoader::convertUrl2File(url));
    ASSERT_TRUE(cached);
    auto decoded = platform::decodeImage(*cached);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, frame.pixels);
    {
        PicLoader offline(false);
        auto bmp = std::make_shared<rt::Bitmap>();
        offline.replaceBmd(bmp, -1, -1, url);
        ticks(2);
        ASSERT_TRUE(bmp->bitmapData());
        EXPECT_EQ(bmp->bitmapData()->pixels()[3 * 8 + 3], 0u);
        EXPECT_EQ(http().requests().size(), 1u);
    }

    // The old cache: a JPEG under the old name only.
    ASSERT_TRUE(files.remove(platform::FileRoot::Private, dir + PicLoader::convertUrl2File(url)).ok());
    auto jpeg = platform::encodeJpeg(frame, 90);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(files.writeFile(platform::FileRoot::Private, dir + PicLoader::legacyFile(url),
                                std::span<const std::uint8_t>(*jpeg))
                    .ok());
    PicLoader loader(false);
    auto bmp = std::make_shared<rt::Bitmap>();
    loader.replaceBmd(bmp, -1, -1, url);
    ticks(1);
    ASSERT_TRUE(bmp->bitmapData());
    ticks(3);
    EXPECT_EQ(http().requests().size(), 2u);
    ASSERT_TRUE(bmp->bitmapData());
    EXPECT_EQ(bmp->bitmapData()->pixels()[3 * 8 + 3], 0u);
    EXPECT_TRUE(files.exists(platform::FileRoot::Private, dir + PicLoader::convertUrl2File(url)));
    EXPECT_FALSE(files.exists(platform::FileRoot::Private, dir + PicLoader::legacyFile(url)));
}

// A background is kept at its slot's size, whatever the server sends.
TEST_F(PromoFixture, LoadThumbKeepsBackgroundsAtTheirSlot) {
    auto clip = std::make_shared<rt::DisplayObjectContainer>();
    http().respond("http://x/bg.png", pngOf(3000, 3000));
    LoadThumb bg;
    bg.load("http://x/bg.png", clip, true, true);
    ticks(2);
    ASSERT_EQ(clip->numChildren(), 1);
    auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(clip->getChildAt(0));
    ASSERT_TRUE(bmp && bmp->bitmapData());
    EXPECT_EQ(bmp->bitmapData()->width(), 780);
    EXPECT_EQ(bmp->bitmapData()->height(), 300);
}
