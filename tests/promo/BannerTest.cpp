// The banner strip: the three-icon strip, the carousel, the double-buffered sets and the banner
// slot, on scripted HTTP and against the devserver.
#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PromoFixture.h"
#include "platform/Images.h"
#include "promo/Background.h"
#include "promo/Frame1.h"
#include "promo/TavimoBannerHost.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/Bitmap.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "support/Screenshots.h"

namespace {

const std::string BASE = "http://127.0.0.1:47100/promo/";

// One flat colour, opaque by default, encoded as real PNG bytes so that the client's own decoder
// runs on the reply. The encoder's result is dereferenced at once, so w and h must describe an
// image that can be encoded.
std::string pngOf(int w, int h, std::uint32_t argb = 0xFFFF8800u) {
    platform::Image img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), argb)};
    auto png = platform::encodePng(img);
    return std::string(png->begin(), png->end());
}

// A banner set of n games; ids travel as text, as the service sends them.
nlohmann::json bannerSet(int n, int firstId = 10) {
    // Made an array explicitly, so that a set of no games is still an empty list and not null. The
    // numbers hang together: bannerSet(2, 50) holds games 50 and 51 with campaigns 150 and 151.
    nlohmann::json games = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        games.push_back({{"game_id", std::to_string(firstId + i)},
                         {"campaign_id", std::to_string(100 + firstId + i)},
                         {"icon", "icon_" + std::to_string(firstId + i) + ".png"},
                         {"market_url", "https://store.example/g" + std::to_string(firstId + i)},
                         {"name", "Game " + std::to_string(firstId + i)}});
    return {{"total", n}, {"games", games}};
}

// The version picks the kind of banner: the tests pass 1 for the three-icon strip and 2 for the
// carousel. The master_id of 77 comes back in the reports that the tests look for.
std::string authWith(int games, int version) {
    return nlohmann::json{
        {"success", true},
        {"master_id", 77},
        {"banners", bannerSet(games)},
        {"moreapps",
         {{"total", 1}, {"games", {{{"campaign_id", 1}, {"id_game", 2}, {"market_url", "https://store.example/m"}}}}}},
        {"banner_version", version},
        {"image_h", "bg_h.jpg"},
        {"image_v", "bg_v.jpg"}}
        .dump();
}

std::string shotDir() { return testsupport::shotFolder().string(); }

// The tests drive the client through Tavimo's static calls and read the outcome from the shared
// Tavimo::state(). The usual order is startWith, then showStrip, then presses or ticks; title,
// icoCont, shownIcon and press dereference the carousel clip, so they need a carousel that has
// been built.
class BannerTest : public PromoFixture {
protected:
    // Starts the client with an auth reply carrying `games` banner games; pictures are served.
    void startWith(int games, int version, bool pictures = true) {
        // Replies are scripted before start(), which sends the auth request.
        http().respond(BASE + "index.php?r=getAuth/index*", authWith(games, version));
        // The fetched set starts at game 50 and the auth set at game 10, so a title tells which of
        // the two sets is on show.
        http().respond(BASE + "index.php?r=campaign/view&*", bannerSet(2, 50).dump());
        if (pictures) http().respond(BASE + "images/uploads/*", pngOf(16, 16));
        start();
        ticks(3);
    }
    // The strip in a 780 x 300 slot at (10, 20) of root, built 100 ms later.
    void showStrip(const std::string& type, double cw, double ch, double t, double w = 780, double h = 300) {
        // At 30 frames a second the 100 ms delay is three frames; the fourth tick makes sure that
        // the build has happened.
        Tavimo::show(type, 10, 20, w, h, root, 20, 20, cw, ch, t);
        ticks(4);
    }
    // Counts requests, not occurrences: a URL adds one at most, however often the part stands in
    // it.
    std::size_t count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& u : http().urls()) n += u.find(part) != std::string::npos;
        return n;
    }
    std::shared_ptr<rt::MovieClip> icoCont() const { return Tavimo::state().banner.bannerMc->getChild<rt::MovieClip>("icoCont"); }
    // The container also holds the sparkle, so the icon is found by its type and not by its index.
    // Null when no icon is shown.
    std::shared_ptr<Frame1> shownIcon() const {
        for (const auto& c : icoCont()->children())
            if (auto f = std::dynamic_pointer_cast<Frame1>(c)) return f;
        return nullptr;
    }
    std::string title() const { return Tavimo::state().banner.bannerMc->getChild<rt::TextField>("txt")->text(); }
    void press(const char* button) {
        // The bounds are taken in stage coordinates, which is what the pointer queue works with,
        // so the press lands in the middle of the button whatever the scale and place of the
        // carousel. Down and up are both queued before the one tick that handles them.
        auto b = Tavimo::state().banner.bannerMc->getChildByName(button)->getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        ticks(1);
    }
    // Ticks until the carousel moves on (at most max); the ticks taken, or -1.
    int ticksToNextGame(int max) {
        // The move is noticed by a changed index, so the set needs at least two games: with one
        // game the carousel would wrap to the same index and the answer would be -1.
        const int from = Tavimo::state().banner.iconInxNow;
        for (int i = 1; i <= max; ++i) {
            runtime.tick();
            if (Tavimo::state().banner.iconInxNow != from) return i;
        }
        return -1;
    }
    void screenshot(const std::string& name) {
        auto backdrop = std::make_shared<rt::Shape>();
        backdrop->graphics().beginFill(0xFFF6E3);
        backdrop->graphics().drawRect(0, 0, 1280, 768);
        backdrop->graphics().endFill();
        // Index 0 puts the backdrop behind everything already on the stage. It is taken away again
        // after the picture, so later checks on the stage's children are not disturbed.
        runtime.stage().addChildAt(backdrop, 0);
        ticks(1);
        render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
        render::Renderer r(1280, 768);
        r.render(runtime.stage());
        EXPECT_TRUE(r.writePng(shotDir() + "/" + name));
        runtime.stage().removeChild(backdrop);
    }
};

TEST_F(BannerTest, ThreeIconStripStandsEvenlyInItsContainer) {
    struct Case {
        const char* type;
        // The container's size and the icon size asked for, where 0 leaves the size to the row.
        // The size field below is what the icons should come out at.
        double cw, ch, t;
        double size;
        std::array<double, 3> xs, ys;
    };
    // In the first case three icons of 242 take 726 of the 742, and the 16 left over make four
    // gaps of 4: the icons stand at 4, 250 and 496, and (264 - 242) / 2 = 11 centres them across
    // the row. In the last case the icons shrink to 200, leaving (742 - 600) / 4 = 35.5 for each
    // gap.
    const Case cases[] = {
        {"horizontal", 742, 264, 242, 242, {4, 250, 496}, {11, 11, 11}},
        {"vertical", 264, 742, 242, 242, {11, 11, 11}, {4, 250, 496}},
        // No size given: the row decides it, with a gap of 1.25 before, between and after.
        {"horizontal",
         300,
         120,
         0,
         295.0 / 3,
         {1.25, 1.25 * 2 + 295.0 / 3, 1.25 * 3 + 2 * 295.0 / 3},
         {10.8333, 10.8333, 10.8333}},
        // Too tall for its container: the container's height decides.
        {"horizontal", 742, 200, 242, 200, {35.5, 271, 506.5}, {0, 0, 0}},
    };
    // Four games on purpose: the set holds one more than the strip has places for.
    startWith(4, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.cw) + " x " + std::to_string(c.ch));
        // Each show takes the set the previous one fetched.
        Tavimo::state().client.dataNextLoaded = bannerSet(4);
        http().respond(BASE + "images/uploads/*", pngOf(16, 16));
        // The set was put in place by hand, so its pictures have to be asked for by hand as well,
        // before the show takes the set over.
        Tavimo::loadBannerImages();
        ticks(2);
        showStrip(c.type, c.cw, c.ch, c.t, 600, 250);
        // Still one child in the later rounds, because each show removes the strip of the round
        // before.
        ASSERT_EQ(root->numChildren(), 1);
        ASSERT_TRUE(Tavimo::state().banner._thumbsContainer);
        EXPECT_DOUBLE_EQ(Tavimo::state().banner._thumbsContainer->x(), 20);
        ASSERT_EQ(Tavimo::state().banner._thumbsContainer->numChildren(), 3) << "only three of the four icons";
        for (int i = 0; i < 3; ++i) {
            const auto& icon = Tavimo::state().banner.icons[static_cast<std::size_t>(i)];
            EXPECT_EQ(icon->parent(), Tavimo::state().banner._thumbsContainer.get());
            EXPECT_NEAR(icon->x(), c.xs[static_cast<std::size_t>(i)], 1e-3);
            EXPECT_NEAR(icon->y(), c.ys[static_cast<std::size_t>(i)], 1e-3);
            EXPECT_NEAR(icon->width(), c.size, 1e-3);
            EXPECT_NEAR(icon->height(), c.size, 1e-3);
        }
        // The background of the strip's orientation, sized to the strip.
        auto bg = Tavimo::state().banner.back->getChildAt(0);
        // Both branches are cast to the common base pointer, so that the conditional has a single
        // type; the comparison is then one of identity, not of looks.
        EXPECT_EQ(bg, std::string(c.type) == "horizontal" ? std::static_pointer_cast<rt::DisplayObject>(Tavimo::state().banner.bgH)
                                                          : std::static_pointer_cast<rt::DisplayObject>(Tavimo::state().banner.bgV));
        // The size comes from the 600 x 250 passed to showStrip, not from the container inside the
        // strip.
        EXPECT_NEAR(bg->width(), 600, 1e-6);
        EXPECT_NEAR(bg->height(), 250, 1e-6);
    }
    // One strip impression per build, with every game of the set.
    EXPECT_EQ(count("sendData/impression&id_campaigns=110_10,111_11,112_12,113_13&master_id=77"), 4u);
}

// The type is neither of the two known ones. The error goes to the log, root stays empty, and no
// impression is sent for a strip that nobody could have seen.
TEST_F(BannerTest, InvalidTypeBuildsNothingAndReportsNothing) {
    startWith(3, 1);
    showStrip("diagonal", 742, 264, 242);
    EXPECT_TRUE(logged(Tavimo::INVALID_TYPE_ERROR));
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(count("sendData/impression"), 0u);
}

TEST_F(BannerTest, IconTapReportsAndOpensTheStorePage) {
    startWith(3, 1);
    int clicked = 0;
    // The listener holds a reference to a local variable, and the dispatcher is shared through a
    // static call. The key ties the listener to this test, so that removeListenersOf(this) can
    // drop it before the variable goes out of scope.
    Tavimo::DISPACHER().addEventListener(Tavimo::BANNER_CLICKED, rt::ListenerKey::named(this, "click"),
                                         [&clicked](rt::Event&) { ++clicked; });
    showStrip("horizontal", 742, 264, 242);
    // The second icon is game 11 with campaign 111, which is where the store address and the
    // numbers in the report below come from.
    auto b = Tavimo::state().banner.icons[1]->getBounds(nullptr);
    runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
    runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
    ticks(1);
    Tavimo::DISPACHER().removeListenersOf(this);
    EXPECT_EQ(clicked, 1);
    EXPECT_THAT(platform::fakeLinks(*services).opened(), ::testing::ElementsAre("https://store.example/g11"));
    const platform::HttpRequest* post = nullptr;
    // Keeps the last POST among the requests, here the click report.
    for (const auto& r : http().requests())
        if (r.request.method == platform::HttpMethod::Post) post = &r.request;
    ASSERT_TRUE(post);
    EXPECT_EQ(post->url, BASE + "index.php?r=sendData/click");
    // The report names the game's id as id_game and its campaign's id as creative_id.
    EXPECT_EQ(post->body, "id_game=11&device_id=ad-7f3e-91&creative_id=111&master_id=77");
}

TEST_F(BannerTest, SecondShowRemovesTheFirstStripAndClosesTheList) {
    startWith(3, 2);
    std::vector<std::string> events;
    Tavimo::DISPACHER().addEventListener(Tavimo::MOREAPPS_DISMISSED, rt::ListenerKey::named(this, "dismissed"),
                                         [&events](rt::Event& e) { events.push_back(e.type()); });
    showStrip("horizontal", 742, 264, 242);
    auto first = Tavimo::state().banner.back;
    ASSERT_TRUE(first && first->parent() == root.get());
    EXPECT_EQ(title(), "GAME 10");
    Tavimo::state().client.moreGamesApp->show(root);
    ASSERT_TRUE(Tavimo::state().client.moreGamesApp->isOpen());

    // Called directly and not through showStrip, because the next checks must see the state before
    // any tick: the old strip is gone and the list closed by the call itself, while the new strip
    // is still waiting for its 100 ms.
    Tavimo::show("horizontal", 10, 20, 780, 300, root, 20, 20, 742, 264, 242);
    EXPECT_FALSE(first->parent()) << "the first strip goes before the second is built";
    EXPECT_FALSE(Tavimo::state().client.moreGamesApp->isOpen());
    EXPECT_EQ(events.size(), 1u);
    ticks(4);
    Tavimo::DISPACHER().removeListenersOf(this);
    ASSERT_EQ(root->numChildren(), 1);
    // The strip's outer container is made anew on each build, whereas the carousel clip inside it
    // is reused.
    EXPECT_NE(Tavimo::state().banner.back, first);
    // The second strip shows the set that the first show fetched, on the same carousel clip.
    EXPECT_EQ(Tavimo::state().banner.back->getChildByName("McTavimoBanner"), Tavimo::state().banner.bannerMc);
    EXPECT_EQ(title(), "GAME 50");
    // One fetch for each of the two shows.
    EXPECT_EQ(count("campaign/view&"), 2u);
}

TEST_F(BannerTest, HideAlwaysAnswersFalseAndClearsTheStrip) {
    startWith(3, 2);
    EXPECT_FALSE(Tavimo::hide()) << "nothing built";
    showStrip("horizontal", 742, 264, 242);
    ASSERT_EQ(root->numChildren(), 1);
    // The pointer is kept across the hide, since the strip can't be searched for the bee
    // afterwards; it shows that the animation was really stopped and not merely taken off the
    // stage.
    auto bee = Tavimo::state().banner.bannerMc->getChild<rt::MovieClip>("bee");
    ASSERT_TRUE(bee && bee->isPlaying());
    EXPECT_FALSE(Tavimo::hide());
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(Tavimo::state().banner.icons.empty());
    EXPECT_FALSE(Tavimo::state().banner.dataLoaded);
    EXPECT_FALSE(Tavimo::state().banner.back);
    EXPECT_FALSE(bee->isPlaying());
    // A hide before the build is due cancels it.
    Tavimo::state().client.dataNextLoaded = bannerSet(2);
    Tavimo::show("horizontal", 10, 20, 780, 300, root, 20, 20, 742, 264, 242);
    EXPECT_FALSE(Tavimo::hide());
    // Six ticks are 200 ms, twice the delay of the build.
    ticks(6);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(BannerTest, ShowWithoutAWaitingSetBuildsNothingButFetchesTheNext) {
    http().respond(BASE + "index.php?r=campaign/view&*", bannerSet(3, 30).dump());
    start();  // the auth request goes unanswered
    ticks(2);
    // This is the condition under test: without an auth reply there is no first set.
    ASSERT_FALSE(Tavimo::state().client.dataNextLoaded);
    showStrip("horizontal", 742, 264, 242);
    EXPECT_EQ(root->numChildren(), 0);
    // The show had nothing to build, yet it asked for a set, so the next show has one.
    EXPECT_EQ(count("campaign/view&"), 1u);
    ticks(2);
    ASSERT_TRUE(Tavimo::state().client.dataNextLoaded);
    EXPECT_EQ(Tavimo::state().banner.iconsNext.size(), 3u);
    showStrip("horizontal", 742, 264, 242);
    EXPECT_EQ(root->numChildren(), 1);
    // Without an auth reply the client builds the carousel, which is why there is a title to read.
    EXPECT_EQ(title(), "GAME 30");
}

TEST_F(BannerTest, CarouselWrapsBothWaysAndReportsEachGameOnce) {
    startWith(3, 2);
    showStrip("horizontal", 742, 264, 242);
    EXPECT_EQ(Tavimo::state().banner.iconInxNow, 0);
    std::vector<std::string> seen;
    // From game 10 at index 0, three right presses give 11, 12 and, past the end, 10 again. The
    // left press then wraps the other way, from index 0 to game 12 at index 2.
    for (const char* b : {"btnRight", "btnRight", "btnRight", "btnLeft"}) {
        press(b);
        seen.push_back(title());
        ASSERT_TRUE(shownIcon());
        EXPECT_EQ("GAME " + shownIcon()->game_id(), title()) << "the icon goes with its title";
        EXPECT_DOUBLE_EQ(shownIcon()->width(), 140);
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("GAME 11", "GAME 12", "GAME 10", "GAME 12"));
    EXPECT_EQ(icoCont()->numChildren(), 2) << "one icon and the sparkle";
    // Five showings but three games: 10 and 12 come up twice and are reported once. The equals
    // sign matters, as the three-icon strip's report says id_campaigns.
    EXPECT_EQ(count("sendData/impression&id_campaign="), 3u);
}

TEST_F(BannerTest, CarouselSearchesEveryIconOfTheSet) {
    startWith(5, 2);
    showStrip("horizontal", 742, 264, 242);
    // Three presses lead to index 3, past the three icons that the strip form would place.
    for (int i = 0; i < 3; ++i) press("btnRight");
    EXPECT_EQ(title(), "GAME 13");
    ASSERT_TRUE(shownIcon()) << "the fourth game shows its icon";
    EXPECT_EQ(shownIcon()->game_id(), "13");
}

TEST_F(BannerTest, CarouselShowsEachGameFiveSecondsAndAPressHoldsTheClock) {
    startWith(3, 2);
    showStrip("horizontal", 742, 264, 242);
    // 5 s at 30 frames a second, whole frames.
    for (int expected : {1, 2, 0}) {
        // Five seconds are 150 frames; two frames either way allow for where the clock stands when
        // the count begins.
        const int took = ticksToNextGame(200);
        EXPECT_GE(took, 148);
        EXPECT_LE(took, 152);
        EXPECT_EQ(Tavimo::state().banner.iconInxNow, expected);
    }
    // Two seconds into game 0, a right press shows game 1 at once and holds the clock for 5 s;
    // the clock then goes on from 2 s.
    ticks(60);
    press("btnRight");
    EXPECT_EQ(Tavimo::state().banner.iconInxNow, 1);
    const int took = ticksToNextGame(400);
    // The hold takes 150 frames. The clock had run 2 of its 5 seconds, so 3 seconds or 90 frames
    // remain, about 240 in all.
    EXPECT_GE(took, 150 + 88);
    EXPECT_LE(took, 150 + 93);
    EXPECT_EQ(Tavimo::state().banner.iconInxNow, 2);
}

TEST_F(BannerTest, CarouselStandsStillInTheBackground) {
    startWith(3, 2);
    showStrip("horizontal", 742, 264, 242);
    runtime.queueDeactivate();
    // 400 ticks are over 13 seconds, time for two moves if the clock were running.
    EXPECT_EQ(ticksToNextGame(400), -1);
    runtime.queueActivate();
    EXPECT_GT(ticksToNextGame(200), 0);
}

TEST_F(BannerTest, ALatePictureFillsTheShownIcon) {
    // Set before the client starts, so that the picture requests, which have no scripted reply
    // here, stay pending until complete() answers them by id.
    http().holdUnscripted(true);
    startWith(3, 2, false);
    showStrip("horizontal", 742, 264, 242);
    ASSERT_TRUE(shownIcon());
    EXPECT_EQ(shownIcon()->thumb()->numChildren(), 0);
    auto bee = Tavimo::state().banner.bannerMc->getChild<rt::MovieClip>("bee");
    // Lets the bee get well into its round, so that a restart shows as a lower frame number.
    ticks(20);
    const int beeFrame = bee->currentFrame();
    for (const auto& r : http().requests()) {
        if (r.request.url.find("images/uploads/icon_10.png") == std::string::npos) continue;
        platform::HttpResult ok;
        ok.ok = true;
        ok.status = 200;
        // The picture is 16 pixels wide, so the 140 checked below can only come from sizing it to
        // the icon.
        ok.body = pngOf(16, 16);
        http().complete(r.id, ok);
    }
    ticks(2);
    ASSERT_EQ(shownIcon()->thumb()->numChildren(), 1);
    auto pic = shownIcon()->thumb()->getChildAt(0);
    EXPECT_DOUBLE_EQ(pic->width(), 140) << "sized as the icon is now, not as it was asked for";
    EXPECT_LT(bee->currentFrame(), beeFrame) << "the bee starts its round again";
}

TEST_F(BannerTest, CarouselPlacementFollowsTypeAndAlignment) {
    struct Case {
        const char* type;
        int align;
        double x, y, scale;
    };
    // Horizontal: 1.15 x the container's height; vertical: the container's width over 290.
    const double hs = 1.15 * 264 / 240;
    const double vs = 264.0 / 290;
    // An align of -1 is left or top, 0 the middle, 1 right or bottom. The clip's origin is at the
    // middle of its top edge, hence half its reference width, 145, as the margin at the sides.
    // With hs = 1.265 the left case stands at x = 183.425 and the right one at 596.575; with vs =
    // 0.9103 the bottom case stands at y = 780 - 218.48 = 561.52.
    const Case cases[] = {
        {"horizontal", 0, 390, 0, hs},
        {"horizontal", -1, 145 * hs, 0, hs},
        {"horizontal", 1, 780 - 145 * hs, 0, hs},
        {"vertical", 0, 150, 390 - 120 * vs, vs},
        {"vertical", -1, 150, 0, vs},
        {"vertical", 1, 150, 780 - 240 * vs, vs},
    };
    startWith(3, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.align));
        // The alignment is set before the show, because the carousel is placed when it is built.
        Tavimo::state().client.bannerAlign = c.align;
        Tavimo::state().client.dataNextLoaded = bannerSet(3);
        Tavimo::loadBannerImages();
        const bool h = std::string(c.type) == "horizontal";
        showStrip(c.type, h ? 742 : 264, h ? 264 : 742, 242, h ? 780 : 300, h ? 300 : 780);
        ASSERT_TRUE(Tavimo::state().banner.bannerMc);
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->x(), c.x, 1e-6);
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->y(), c.y, 1e-6);
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->scaleX(), c.scale, 1e-6);
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->scaleY(), c.scale, 1e-6);
        // The art measures its reference size on every frame.
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->height(), 240 * c.scale, 1e-6);
        EXPECT_NEAR(Tavimo::state().banner.bannerMc->width(), 290 * c.scale, 1e-6);
    }
}

TEST_F(BannerTest, BannerSlotShowsTheStripInItsScaledRectangle) {
    startWith(3, 1);
    auto screen = std::make_shared<rt::DisplayObjectContainer>();
    screen->setName("menuScreen");
    root->addChild(screen);
    auto slot = std::make_shared<TavimoBannerHost>();
    // Half scale makes the numbers below easy to follow: they are half of the 780 x 300 strip with
    // its 742 x 264 container at 20, 20 and icons of 242.
    slot->setScaleX(0.5);
    slot->setScaleY(0.5);
    screen->addChild(slot);
    EXPECT_EQ(TavimoBannerHost::getInstance(*screen), slot);
    // The slot is a grandchild of root, so the search looks at direct children and goes no deeper.
    EXPECT_FALSE(TavimoBannerHost::getInstance(*root));
    // The slot's scale has gone into the strip's numbers and is back at 1; otherwise the strip
    // would be shrunk twice.
    EXPECT_DOUBLE_EQ(slot->scaleX(), 1);
    EXPECT_FALSE(slot->getChildByName("tavimo_btn")->visible());
    const auto& p = Tavimo::state().banner.params;
    EXPECT_EQ(p.type, "horizontal");
    const std::array<double, 7> got{p.width, p.height, p.cont_x, p.cont_y, p.cont_width, p.cont_height, p.thumb_size};
    EXPECT_EQ(got, (std::array<double, 7>{390, 150, 10, 10, 371, 132, 121}));
    ticks(4);
    ASSERT_TRUE(Tavimo::state().banner.back);
    EXPECT_EQ(Tavimo::state().banner.back->parent(), slot.get());

    screen->removeChild(slot);
    // Leaving the screen takes the strip down at once, without a tick.
    EXPECT_FALSE(Tavimo::state().banner.back);
    // Shown again with its screen, it brings the strip back.
    Tavimo::state().client.dataNextLoaded = bannerSet(3);
    Tavimo::loadBannerImages();
    screen->addChild(slot);
    ticks(4);
    ASSERT_TRUE(Tavimo::state().banner.back);
    EXPECT_EQ(Tavimo::state().banner.back->parent(), slot.get());

    slot->setVisible(false);
    slot->setVisible(true);
    EXPECT_TRUE(logged("[tavimo] set visible false"));
    EXPECT_TRUE(logged("[tavimo] set visible true"));
}

// Against the devserver: the first show finds no set (the auth reply failed) and builds nothing;
// the second shows what the first one's fetch brought, pictures and all.
TEST_F(BannerTest, EndToEndTheNextShowBuildsWhatTheFetchBrought) {
    useServer();
    // The failed auth reply leaves the client without a first set, so whatever is shown later must
    // have come from the fetch.
    server->addFault("getAuth/index", "500");
    start();
    settle();
    ASSERT_FALSE(Tavimo::state().client.dataNextLoaded);
    Tavimo::show("horizontal", 340, 200, 600, 300, root, 0, 0, 600, 260, 0);
    // Waits for the request to be made first; settling alone could end before the fetch had begun.
    awaitRequests("campaign/view", 1);
    settle();
    EXPECT_EQ(root->numChildren(), 0);
    ASSERT_TRUE(Tavimo::state().client.dataNextLoaded);
    // A copy, taken before the second show hands the waiting set over to dataLoaded.
    const auto first = (*Tavimo::state().client.dataNextLoaded)["games"][0];

    Tavimo::show("horizontal", 340, 200, 600, 300, root, 0, 0, 600, 260, 0);
    ticks(4);
    settle();
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_EQ(Tavimo::state().banner.dataLoaded->at("games")[0], first);
    std::string name = first["name"];
    // The carousel shows names in capitals. The cast to unsigned char is needed because toupper is
    // undefined for negative values, which a plain char can have.
    for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(title(), name);
    ASSERT_TRUE(shownIcon());
    EXPECT_EQ(shownIcon()->thumb()->numChildren(), 1) << "the icon's picture came from the server";
    EXPECT_EQ(server->requests("campaign/view").size(), 2u);
    ticks(30);
    screenshot("banner-carousel.png");
}

TEST_F(BannerTest, EndToEndThreeIconStripScreenshot) {
    useServer({"--banner-version", "1"});
    start();
    awaitRequests("getAuth/index", 1);
    settle();
    ASSERT_TRUE(Tavimo::state().client.dataNextLoaded);
    ASSERT_EQ(Tavimo::state().client.bannerVersion, 1);
    // A strip of 780 x 300 at 250, 234 stands in the middle of the 1280 x 768 picture.
    Tavimo::show("horizontal", 250, 234, 780, 300, root, 20, 20, 742, 264, 242);
    ticks(4);
    settle();
    ASSERT_EQ(root->numChildren(), 1);
    ASSERT_EQ(Tavimo::state().banner._thumbsContainer->numChildren(), 3);
    for (const auto& icon : Tavimo::state().banner.icons) {
        // Icons beyond the three placed ones have no parent and are passed over.
        if (!icon->parent()) continue;
        EXPECT_EQ(icon->thumb()->numChildren(), 1);
    }
    screenshot("banner-strip.png");
}

// The real program against the devserver: the back key opens the leave view with the carousel
// inside it, every piece of it reachable by name.
TEST(BannerEndToEnd, LeaveViewCarriesTheCarousel) {
    testsupport::DevServer server({"--scenario", "returning"});
    std::string pattern = std::filesystem::temp_directory_path().string() + "/purrwick-banner-XXXXXX";
    // mkdtemp writes the final name over the X's in the string itself, so the path may be read
    // from it only after this call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path dir = pattern;
    // Outside the temporary directory, so the picture outlives the cleanup.
    const auto shot = std::filesystem::absolute(shotDir()) / "leave-view.png";
    const std::string cmd = std::string(PURRWICK_BINARY) + " --headless --ticks 20000 --data-dir " +
                            (dir / "data").string() + " --log " + (dir / "log.txt").string() + " --consent-url " +
                            server.consentUrl() + " --promo-url " + server.promoUrl() + " --script - > " +
                            (dir / "out.txt").string() + " 2>&1";
    // The program reads its script from standard input, which is this pipe; its own output goes to
    // a file and is read back later.
    FILE* run = popen(cmd.c_str(), "w");
    ASSERT_TRUE(run);
    // Flushed line by line, so that each command reaches the program at once and does not wait in
    // the buffer.
    auto say = [run](const std::string& line) {
        std::fputs((line + "\n").c_str(), run);
        std::fflush(run);
    };
    // The banner's pictures are requested once the device is registered; the run waits until they
    // have all arrived and been decoded.
    say("wait-log [Tavimo] Registered Device 3000");
    say("wait-idle 3000");
    say("wait 10");
    say("wait-idle 3000");
    say("key back");
    say("wait 30");
    say("dump " + (dir / "dump.txt").string());
    say("screenshot " + shot.string());
    say("quit");
    // Closing the pipe waits for the program to end, so the dump and the output are complete when
    // they are read next. Both are read into memory before the directory is removed.
    const int status = pclose(run);
    std::stringstream dump, out;
    dump << std::ifstream(dir / "dump.txt").rdbuf();
    out << std::ifstream(dir / "out.txt").rdbuf();
    std::error_code ignored;
    // With an error code the removal reports failure instead of throwing, so a leftover directory
    // does not fail the test.
    std::filesystem::remove_all(dir, ignored);
    const std::string said = out.str();
    // On failure, at most the last 2000 characters of the output go into the message.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.substr(said.size() > 2000 ? said.size() - 2000 : 0);

    // Everything after the panel's line belongs to it (it stands on top of the stage).
    const std::string text = dump.str();
    const auto panel = text.find("LeaveUi \"leaveui\"");
    ASSERT_NE(panel, std::string::npos) << text;
    const std::string inside = text.substr(panel);
    for (const char* piece : {"McTavimoBanner \"McTavimoBanner\"", "\"btnLeft\"", "\"btnRight\"", "Frame1 \"Frame1_"})
        EXPECT_NE(inside.find(piece), std::string::npos) << piece;
    EXPECT_NE(inside.find("Bitmap"), std::string::npos) << "the shown icon has its picture\n" << inside;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(server.requests("campaign/view").size(), 1u) << "the show fetched the next set";
}

}  // namespace
