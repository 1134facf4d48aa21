// The house interstitial: screen shape, the template's layout, the still picture of the host,
// the coming-in and going-away animations, taps, the disk cache, and what a template may set.
#include <gmock/gmock.h>

#include <filesystem>

#include "PromoFixture.h"
#include "art/promo/InterstitialArt.h"
#include "promo/PromoFiles.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "render/StageSnapshot.h"
#include "runtime/StageDrawer.h"
#include "runtime/TextField.h"
#include "screens/ScreensFixture.h"
#include "support/Screenshots.h"

using nlohmann::json;

namespace {

// Tests the house interstitial from the set the server sends to the panel on the stage. A set
// passes through newGamesListFromServer(), which stores it, lays it out and requests its pictures;
// show() then waits out a delay, freezes the host behind a still and brings the panel in. Closing
// restores the host and fires one dismissal event, which the fixture counts. Most tests drive
// their own InterstitialAds object, while the devserver, offline and level selection tests use the
// one the client owns. Effects of shows and taps appear only as the runtime ticks.
const std::string CREATIVE = "http://127.0.0.1:47100/promo/images/uploads/creative_bunny-garden_";

// A set of one game with creatives of ratio 150 and 177, laid out on built-in pictures;
// fields of `tmpl` replace the template's.
json setWith(const json& tmpl = json::object(), json extras = json::array()) {
    // With both fills at 90 the frame is 1152 x 864 in the 1280 x 960 layout, and centring puts
    // its left edge at (1280 - 1152) / 2 = 64.
    json t = {{"fill_width", 90},       {"fill_height", 90},
              {"x_offset", 0},          {"y_offset", 0},
              {"x_align", "center"},    {"y_align", "center"},
              {"bg_color", 0x1E1208},   {"bg_alpha", 70},
              {"pic_frame", "default"}, {"pic_btn_close", "default"},
              {"btn_close_scale", 100}, {"btn_close_x", 97},
              {"btn_close_y", 4},       {"additional_elements", extras}};
    // The merge is shallow: a key in tmpl replaces the whole value, so additional_elements given
    // there would override extras.
    t.update(tmpl);
    json game = {{"campaign_id", 7},
                 {"interstitial_creative_id", 501},
                 {"game_id", 31},
                 {"market_url", "https://store.example/bunny"},
                 {"creative_set", json::array({{{"ratio", 150}, {"creative_url", CREATIVE + "150.jpg"}},
                                               {{"ratio", 177}, {"creative_url", CREATIVE + "177.jpg"}}})}};
    return {{"games", json::array({game})}, {"frame_template", t}};
}

}  // namespace

class InterstitialTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        // The host has to be on the stage, as a show hides it and a close makes it visible again.
        root = std::make_shared<rt::DisplayObjectContainer>();
        runtime.stage().addChild(root);
        Tavimo::DISPACHER().addEventListener(Tavimo::INTERSTITIAL_DISMISSED, rt::ListenerKey::named(this, "d"),
                                             [this](rt::Event&) { ++dismissed; });
    }
    void TearDown() override {
        // The panel goes while the runtime of the base fixture is still there. The stage drawer is
        // cleared because a test may have installed a lambda that refers to its own locals.
        ads.reset();
        rt::setStageDrawer({});
        PromoFixture::TearDown();
    }
    InterstitialAds& make(std::function<void(const json*)> click = nullptr) {
        // The new object is built before the old one is destroyed, and from then on references
        // from an earlier make() dangle.
        ads = std::make_unique<InterstitialAds>(KEY, std::move(click));
        return *ads;
    }
    // Shows the set and ticks until the panel has come in.
    InterstitialAds::View& showUp(const json& set) {
        // Reuses the object a test has already made, so its click handler and any pending show are
        // kept.
        auto& a = ads ? *ads : make();
        a.newGamesListFromServer(set);
        a.show(root, 100);
        auto& v = a.view();
        // The panel rests at y = 0, and within 3 pixels counts as arrived. The limit of 200 ticks
        // ends the wait for a panel that never comes, so callers that depend on it check the stage
        // themselves.
        for (int i = 0; i < 200 && !(v._mc->stage() && std::fabs(v._mc->y()) < 3); ++i) runtime.tick();
        return v;
    }
    // The press and release are only queued; the caller must tick before the tap has any effect.
    void tapCentre(const rt::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::unique_ptr<InterstitialAds> ads;
    int dismissed = 0;
};

TEST_F(InterstitialTest, ScreenShapeGivesTheRatioAndTheBuiltInPictures) {
    struct Case {
        int w, h, ratio, builtIn;
    };
    // The ratio is three quarters of width over height, in percent: 1920 / 1080 = 1.78 gives 133
    // and 1280 / 800 = 1.6 gives 120. The built-in picture is not the one nearest to that number:
    // 133 takes 177, although 150 is closer.
    for (const auto& c : std::vector<Case>{{1920, 1080, 133, 177},
                                           {1280, 800, 120, 150},
                                           {1024, 768, 100, 150},
                                           {2000, 1000, 150, 177},
                                           {1600, 1200, 100, 150}}) {
        // Set before make(), because the ratio is checked straight after construction.
        platform::fakeDevice(*services).screenInfo = {c.w, c.h, 96};
        auto& a = make();
        EXPECT_EQ(a.screenRatio, c.ratio) << c.w << "x" << c.h;
        a.newGamesListFromServer(setWith());
        EXPECT_EQ(a.view()._frameBmp->bitmapData(), art::interstitialFrame(c.builtIn)) << c.w << "x" << c.h;
        EXPECT_EQ(a.view()._closeBmp->bitmapData(), art::interstitialClose(c.builtIn)) << c.w << "x" << c.h;
    }
}

TEST_F(InterstitialTest, NearestCreativeAndPictureChoices) {
    struct Creatives {
        std::vector<int> ratios;
        int screen;
        std::size_t pick;
    };
    // The smallest distance wins: at 133, 150 is 17 away and 177 is 44 away, so index 0. At 135,
    // both 150 and 120 are 15 away and the later one is taken. At 125, 133 is 8 away and beats 100
    // and 150, each 25 away.
    for (const auto& c : std::vector<Creatives>{{{150, 177}, 133, 0},
                                                {{150, 120}, 135, 1},
                                                {{126, 140}, 133, 1},    // equally near: the later
                                                {{5000, 6000}, 133, 0},  // none within 1000: the first
                                                {{100, 133, 150, 177}, 125, 1}}) {
        json set = json::array();
        for (int r : c.ratios) set.push_back({{"ratio", r}, {"creative_url", "u"}});
        EXPECT_EQ(InterstitialAds::nearestCreative(set, c.screen), c.pick) << set.dump() << " at " << c.screen;
    }
    struct Urls {
        std::vector<std::string> urls;
        int screen;
        std::size_t pick;
    };
    // Here the ratio is the number at the end of the file name. At 162, 150 is 12 away and 177 is
    // 15 away; at 170 the order turns. Equal names give the later one. Names without a number are
    // passed over, so 177 wins at 100 despite being 77 away, and with no number anywhere the
    // result is index 0.
    for (const auto& c : std::vector<Urls>{{{"http://h/frame_150.png", "http://h/frame_177.png"}, 162, 0},
                                           {{"http://h/frame_150.png", "http://h/frame_177.png"}, 170, 1},
                                           {{"http://h/a_150.jpg", "http://h/b_150.jpg"}, 150, 1},
                                           {{"http://h/frame.png", "x", "http://h/f_177.png"}, 100, 2},
                                           {{"http://h/frame.png", ""}, 100, 0}}) {
        EXPECT_EQ(InterstitialAds::findNearestRatioJpg(c.urls, c.screen), c.pick)
            << c.urls.front() << " at " << c.screen;
    }
}

TEST_F(InterstitialTest, TemplatePlacesCreativeFrameAndCloseButton) {
    platform::fakeDevice(*services).screenInfo = {1920, 1080, 96};  // 133: the creative of 150
    struct Case {
        json tmpl;
        double x, y;
    };
    // The frame is 1024 wide, leaving 256: centred that is 128, plus the offset 10 and the
    // creative's inset of 2 makes 140. A height of 50 percent is 480, so bottom starts at 480 and
    // center at 240. "middle" is no horizontal alignment and falls back to the left edge, giving 5
    // + 2 = 7.
    for (const auto& c : std::vector<Case>{
             {{{"fill_width", 80}, {"x_align", "center"}, {"x_offset", 10}, {"fill_height", 50}, {"y_align", "bottom"}},
              10 + 2 + 128,
              2 + 480},
             {{{"fill_width", 80}, {"x_align", "right"}, {"fill_height", 50}, {"y_align", "center"}, {"y_offset", -7}},
              2 + 256,
              -7 + 2 + 240},
             {{{"fill_width", 80}, {"x_align", "middle"}, {"x_offset", 5}, {"y_align", "top"}}, 7, 2}}) {
        auto& a = make();
        a.newGamesListFromServer(setWith(c.tmpl));
        const auto& v = a.view();
        EXPECT_DOUBLE_EQ(v._creativeMc->x(), c.x) << c.tmpl.dump();
        EXPECT_DOUBLE_EQ(v._creativeMc->y(), c.y) << c.tmpl.dump();
        // The creative lies 2 pixels inside the frame on both axes, so the frame starts 2 pixels
        // before it.
        EXPECT_DOUBLE_EQ(v._frameBmp->x(), c.x - 2);
        EXPECT_DOUBLE_EQ(v._frameBmp->y(), c.y - 2);
        // A case that gives no fill_height keeps the 90 of setWith(), which makes the frame 864
        // high.
        const int W = static_cast<int>(1280 * 0.8), H = static_cast<int>(960 * c.tmpl.value("fill_height", 90) / 100.0);
        EXPECT_DOUBLE_EQ(v._frameBmp->width(), W);
        EXPECT_DOUBLE_EQ(v._frameBmp->height(), H);
        // The close button is centred on 97 % x 4 % of the frame.
        auto close = v._closeMc->getBounds(v._mc.get());
        EXPECT_NEAR(close.x + close.width / 2, c.x - 2 + W * 0.97, 1e-9);
        EXPECT_NEAR(close.y + close.height / 2, c.y - 2 + H * 0.04, 1e-9);
        // A button without any size could still be centred correctly, so its width is checked as
        // well.
        EXPECT_GT(close.width, 40);
    }
    // Laying out a set is enough to request its creative; nothing has been shown here.
    ticks(2);
    const auto requested = http().requests();
    ASSERT_FALSE(requested.empty());
    EXPECT_EQ(requested.back().request.url, CREATIVE + "150.jpg");
}

TEST_F(InterstitialTest, ShowFreezesTheHostAndCloseSlidesAwayBeforeDismissing) {
    int drawn = 0;
    // Counts the stills and reports success each time, as the counter is above zero after its
    // first step.
    rt::setStageDrawer([&](rt::Stage&, rt::BitmapData&) { return ++drawn > 0; });
    // Something invisible before the show: a close that simply made everything visible would
    // reveal it.
    auto hiddenAlready = std::make_shared<rt::Sprite>();
    hiddenAlready->setVisible(false);
    runtime.stage().addChild(hiddenAlready);
    auto& a = make();
    a.newGamesListFromServer(setWith());
    a.show(root, 100);
    a.show(root, 100);  // pending already: no second still
    ticks(2);
    EXPECT_EQ(a.view()._mc->stage(), nullptr) << "waits for its delay";
    // Loads and shows again on the same object while the first show is pending, so the count of
    // stills below must remain 1.
    auto& v = showUp(setWith());
    EXPECT_EQ(drawn, 1);
    ASSERT_NE(v._mc->stage(), nullptr);
    EXPECT_FALSE(root->visible());
    EXPECT_EQ(v._screenShot->parent(), &runtime.stage());
    // The layout is 960 high and the stage 768, and 768 / 960 = 0.8.
    EXPECT_DOUBLE_EQ(v._mc->scaleY(), 0.8);
    // The backdrop may still be short of the template's 70 percent when the panel counts as
    // arrived, so only a lower bound is checked.
    EXPECT_GT(v._bgAlpha, 0.6);
    EXPECT_EQ(dismissed, 0);

    tapCentre(*v._closeMc);
    int frames = 0;
    bool slidAndFaded = false;
    while (dismissed == 0 && frames < 200) {
        // Read before each tick, so after the loop it holds the state just before the tick that
        // dismissed. Reading it afterwards could not tell whether the slide and fade had ended
        // first.
        slidAndFaded = v._mc->y() <= -770 && v._bgAlpha <= 0;
        runtime.tick();
        ++frames;
    }
    EXPECT_TRUE(slidAndFaded) << "dismissed before the panel slid away and the backdrop faded";
    // Twelve steps up (a quarter of the way each), fourteen of fading from 0.62, then the close.
    EXPECT_EQ(frames, 27);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(root->visible());
    EXPECT_FALSE(hiddenAlready->visible()) << "hidden before the show, hidden after";
    EXPECT_EQ(v._screenShot->parent(), nullptr);
    EXPECT_EQ(v._mc->parent(), nullptr);
    // Closed already: closing again fires nothing.
    EXPECT_FALSE(a.hide());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(InterstitialTest, TapOnTheCreativeSendsTheGameAndClosesAtOnce) {
    std::vector<json> clicked;
    // The handler gets a pointer that may be null, so a missing game is recorded as a JSON null
    // instead of being dereferenced.
    make([&](const json* g) { clicked.push_back(g ? *g : json()); });
    platform::Image img{64, 48, std::vector<std::uint32_t>(64 * 48, 0xFF3366CCu)};
    auto png = platform::encodePng(img);
    // The reply is scripted before the set is loaded, since loading sends the request. The bytes
    // are PNG although the address ends in .jpg, and the picture must load all the same.
    http().respond(CREATIVE + "150.jpg", std::string(png->begin(), png->end()));
    auto& v = showUp(setWith());
    ASSERT_TRUE(v._creativeBmp->bitmapData());
    tapCentre(*v._creativeMc);
    // One tick covers both the tap and the dismissal, where the close button needs 27.
    runtime.tick();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].value("game_id", 0), 31);
    EXPECT_EQ(dismissed, 1) << "at once, without the slide";
    EXPECT_TRUE(root->visible());
    EXPECT_EQ(v._mc->parent(), nullptr);
}

TEST_F(InterstitialTest, ASetWithoutGamesIsLoggedAndTheOldOneStays) {
    auto& a = make();
    a.newGamesListFromServer(setWith());
    const std::string corrupted =
        "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got corrupted data (!games or games total=0)!";
    const std::string none = "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got NULL data!";
    // Only a JSON null counts as missing data. An object without games, an empty list and a games
    // field that is no list all count as corrupted.
    for (const auto& [set, line] : std::vector<std::pair<json, std::string>>{{json(), none},
                                                                             {json::object(), corrupted},
                                                                             {{{"games", json::array()}}, corrupted},
                                                                             {{{"games", 3}}, corrupted}}) {
        lines.clear();
        a.newGamesListFromServer(set);
        EXPECT_TRUE(logged(line)) << set.dump();
        // A refused set must leave the stored one alone, so game 31 is still there after every
        // case.
        EXPECT_EQ(a.DATA->at("games").at(0).at("game_id"), 31);
    }
    a.newGamesListFromServer(nullptr);
    // The lines still held come from the last case, which logged the other message, so this one
    // must stem from the null just passed.
    EXPECT_TRUE(logged(none));
}

TEST_F(InterstitialTest, ASetWithNothingToLayOutShowsNothingAndEndsTheShow) {
    // Both sets have a non-empty games list and so are accepted on arrival. They fail later, one
    // for want of a template and the other because its game is a text.
    json noTemplate = setWith();
    noTemplate.erase("frame_template");
    json notAGame = setWith();
    notAGame["games"] = json::array({"bunny"});
    for (const auto& set : {noTemplate, notAGame}) {
        // The count belongs to the fixture and would otherwise carry over from the previous set.
        dismissed = 0;
        auto& a = make();
        a.newGamesListFromServer(set);
        ASSERT_TRUE(a.DATA);
        a.show(root, 100);
        ticks(5);
        // Five ticks are enough although the delay was 100: the show ends early instead of waiting
        // for a panel.
        EXPECT_EQ(a.view()._mc->stage(), nullptr) << set.dump();
        EXPECT_TRUE(root->visible());
        // The host heard of a show, so it hears that it is over and its own views come back.
        EXPECT_EQ(dismissed, 1) << set.dump();
    }
}

TEST_F(InterstitialTest, ANewSetFromAnImpressionIsLaidOutAtTheNextClose) {
    auto& v = showUp(setWith());
    json next = setWith({{"fill_width", 50}});
    next["games"][0]["game_id"] = 32;
    // The set is stored while the panel is up, but its layout is put off, which redrawed() reports
    // as false.
    ads->newGamesListFromServer(next, false);
    EXPECT_FALSE(ads->redrawed());
    EXPECT_EQ(v._currentGame->at("game_id"), 31) << "the shown game stays while it is up";
    // The new layout is made within hide() itself; no tick runs before the checks.
    ads->hide();
    EXPECT_TRUE(ads->redrawed());
    EXPECT_EQ(v._currentGame->at("game_id"), 32);
    // 50 percent of 1280, which proves that the template was exchanged along with the game.
    EXPECT_DOUBLE_EQ(v._frameBmp->width(), 640);
}

TEST_F(InterstitialTest, TheCachedSetShowsOfflineAndABadCacheIsIgnored) {
    const std::string path = std::string(InterstitialAds::DIRECTORY) + "/" + InterstitialAds::DATA_FILE;
    auto& files = *services->files;
    // Receiving a set also writes it to disk, and that file is all that remains after the reset
    // below.
    make().newGamesListFromServer(setWith());
    ads.reset();
    ASSERT_FALSE(promo::readTextFile(files, platform::FileRoot::Documents, path).empty());

    {
        // Offline (no reply is scripted): the client starts from the disk. Its panel goes with
        // its run.
        testsupport::FreshRun run{*services};
        hostAnswers();
        start();
        ASSERT_TRUE(Tavimo::state().client.interstitialAds->DATA);
        Tavimo::showInterstitialAds(root);
        ticks(5);
        auto& v = Tavimo::state().client.interstitialAds->view();
        ASSERT_NE(v._mc->stage(), nullptr);
        // The template names "default" for both pictures, so they come from the program and need
        // no network.
        EXPECT_TRUE(v._frameBmp->bitmapData());
        EXPECT_TRUE(v._closeBmp->bitmapData());
    }

    // One byte alone, then JSON cut off after five characters, then complete JSON that is an array
    // instead of a set. The explicit lengths 7 and 4 are needed because the texts begin with a
    // zero byte, which would end a plain C string.
    for (const std::string& bad :
         {std::string("\x01"), std::string("\x00\x05{\"gam", 7), std::string("\x00\x02[]", 4)}) {
        ASSERT_TRUE(files.writeFile(
            platform::FileRoot::Documents, path,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size())));
        auto& a = make();
        // A bad file leaves no set at all, so the show that follows has nothing to display and
        // must not hide the host.
        EXPECT_FALSE(a.DATA) << bad.size();
        a.show(root, 100);
        ticks(5);
        EXPECT_EQ(a.view()._mc->stage(), nullptr);
        EXPECT_TRUE(root->visible());
    }
}

TEST_F(InterstitialTest, ExtraElementsTakeOnlyDisplayAndTextProperties) {
    const json base = {{"type", "txt"}, {"text", "Hello"},   {"x", 3},       {"y", 4},
                       {"xi", 10},      {"yi", 0},           {"width", 300}, {"height", 60},
                       {"size", 30},    {"color", 0x224466}, {"bold", true}, {"align", "center"}};
    // Lays out one element next to one of unknown type and returns the field made from it. The
    // shared pointer keeps that field alive when the next call replaces the panel, so the first
    // result can be compared with later ones.
    auto element = [&](const json& d) {
        auto& a = make();
        a.newGamesListFromServer(setWith(json::object(), json::array({d, {{"type", "sparkle"}}})));
        EXPECT_EQ(a.view()._arrAdditionalElements.size(), 1u) << "an unknown type is skipped";
        return std::dynamic_pointer_cast<rt::TextField>(a.view()._arrAdditionalElements.at(0));
    };
    auto expected = element(base);
    ASSERT_TRUE(expected);
    // An element's place is the frame's edge plus xi percent of the frame's width plus x pixels:
    // 64 + 115.2 + 3 = 182.2. Taking the last two away must give back the frame's 64.
    const double frameX = expected->x() - 3 - 1152 * 0.10;
    EXPECT_DOUBLE_EQ(frameX, 64);
    EXPECT_EQ(expected->text(), "Hello");
    EXPECT_DOUBLE_EQ(expected->boxWidth(), 300);
    EXPECT_FALSE(expected->selectable());
    // A text that takes no mouse cannot catch a tap meant for what lies beneath it.
    EXPECT_FALSE(expected->mouseEnabled());
    EXPECT_EQ(expected->defaultTextFormat().color, 0x224466u);
    EXPECT_EQ(expected->defaultTextFormat().align, rt::TextAlign::Center);

    // Each key is tried alone on the base element, and the result must equal the field made
    // without it. Most of them must not be settable by a template; "alpha" fails differently, as
    // its value is a text where a number is needed.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, json>>{{"htmlText", "<a href=\"https://elsewhere.example\">tap</a>"},
                                                   {"name", "_closeMc"},
                                                   {"mouseEnabled", true},
                                                   {"selectable", true},
                                                   {"filters", json::array({{{"type", "glow"}}})},
                                                   {"parent", nullptr},
                                                   {"multiline", true},
                                                   {"buttonMode", true},
                                                   {"url", "https://elsewhere.example"},
                                                   {"alpha", "half"}}) {
        // A fresh copy each time, so that an earlier key cannot influence a later case.
        json d = base;
        d[key] = value;
        auto el = element(d);
        ASSERT_TRUE(el) << key;
        EXPECT_EQ(el->text(), expected->text()) << key;
        EXPECT_EQ(el->htmlText(), expected->htmlText()) << key;
        EXPECT_EQ(el->name(), expected->name()) << key;
        EXPECT_EQ(el->mouseEnabled(), expected->mouseEnabled()) << key;
        EXPECT_EQ(el->selectable(), expected->selectable()) << key;
        EXPECT_EQ(el->multiline(), expected->multiline()) << key;
        EXPECT_EQ(el->filters().size(), 0u) << key;
        EXPECT_DOUBLE_EQ(el->x(), expected->x()) << key;
        EXPECT_DOUBLE_EQ(el->alpha(), expected->alpha()) << key;
    }
}

TEST_F(InterstitialTest, FiltersTakeTheirDefaultsAndStayWithinRange) {
    // Covers three ways to a value: blurX is null and blurY absent, so both become 6, and a
    // strength of 1e9 is cut to 255.
    json glow = {{"type", "glow"}, {"color", 0xFFFFFF}, {"blurX", nullptr}, {"strength", 1e9}};
    json shadow = {{"type", "shadow"}, {"distance", 3}, {"alpha", 0.7}};
    json pic = {{"type", "bmp"},
                {"bmd", "close_default_150"},
                {"width", 160},
                {"height", 80},
                {"filtersArr", json::array({glow, {{"type", "blur"}}, shadow})}};
    auto& a = make();
    a.newGamesListFromServer(setWith(json::object(), json::array({pic})));
    auto el = std::dynamic_pointer_cast<rt::Bitmap>(a.view()._arrAdditionalElements.at(0));
    ASSERT_TRUE(el && el->bitmapData());
    // The element's width and height set the displayed size, whatever the size of the picture
    // itself.
    EXPECT_DOUBLE_EQ(el->width(), 160);
    EXPECT_DOUBLE_EQ(el->height(), 80);
    ASSERT_EQ(el->filters().size(), 2u);
    const auto& g = std::get<rt::GlowFilter>(el->filters()[0]);
    EXPECT_EQ(g.color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(g.blurX, 6);
    EXPECT_DOUBLE_EQ(g.blurY, 6);
    EXPECT_DOUBLE_EQ(g.strength, 255);
    EXPECT_FALSE(g.inner);
    const auto& s = std::get<rt::DropShadowFilter>(el->filters()[1]);
    EXPECT_DOUBLE_EQ(s.distance, 3);
    // The shadow gave only distance and alpha; angle 45, blur 4 and black are its defaults.
    EXPECT_DOUBLE_EQ(s.angle, 45);
    EXPECT_DOUBLE_EQ(s.alpha, 0.7);
    EXPECT_DOUBLE_EQ(s.blurX, 4);
    EXPECT_EQ(s.color, 0u);
}

TEST_F(InterstitialTest, PicturesBeyondTheSizeCapAreRefused) {
    PicLoader loader(false);
    const std::string url = "http://127.0.0.1:47100/promo/images/uploads/huge.png";
    // Only 8194 pixels in all, so it is the length of a side that gets the picture refused, not
    // its area.
    platform::Image img{4097, 2, std::vector<std::uint32_t>(4097 * 2, 0xFF000000u)};
    auto png = platform::encodePng(img);
    http().respond(url, std::string(png->begin(), png->end()));
    auto bmp = std::make_shared<rt::Bitmap>();
    loader.replaceBmd(bmp, -1, -1, url);
    ticks(3);
    EXPECT_FALSE(bmp->bitmapData());
    // An oversized picture ends in the same log line as a failed download, and the bitmap stays
    // empty.
    EXPECT_TRUE(logged("\t!!!ERROR [PicLoader] NO_INTERNET_CONNECTION\t  OR  \tWRONG_URL"));
}

TEST_F(InterstitialTest, AgainstTheDevserverTheAuthSetShowsWithItsPictures) {
    useServer();
    start();
    awaitRequests("getAuth/index", 1);
    settle();
    // The client's own object, filled by the auth reply; the fixture's ads stays unused here.
    auto& a = *Tavimo::state().client.interstitialAds;
    ASSERT_TRUE(a.redrawed());
    Tavimo::showInterstitialAds(root);
    auto& v = a.view();
    // The built-in close button stands in until the server's arrives.
    auto serverClose = [&] {
        return v._closeBmp->bitmapData() && v._closeBmp->bitmapData() != art::interstitialClose(177) &&
               v._closeBmp->bitmapData() != art::interstitialClose(150);
    };
    // Pictures come over a real connection, so the loop steps the network until all three are
    // there and the panel is on the stage. The limit of 1500 keeps a missing picture from hanging
    // the test; the assertions after it then fail.
    for (int i = 0;
         i < 1500 && !(v._creativeBmp->bitmapData() && v._frameBmp->bitmapData() && serverClose() && v._mc->stage());
         ++i)
        networkStep();
    settle();
    ASSERT_NE(v._mc->stage(), nullptr);
    ASSERT_TRUE(v._creativeBmp->bitmapData());
    ASSERT_TRUE(v._frameBmp->bitmapData());
    EXPECT_EQ(v._frameBmp->bitmapData()->width(), 1200) << "the server's frame, not the built-in";
    EXPECT_TRUE(serverClose());
    // Lets the panel finish coming in, so that the picture written below shows it at rest.
    for (int i = 0; i < 100 && std::fabs(v._mc->y()) >= 3; ++i) runtime.tick();
    render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
    render::Renderer picture(1280, 768, 1);
    picture.render(runtime.stage());
    EXPECT_TRUE(picture.writePng(testsupport::shotPath("house-interstitial-devserver.png")));
    EXPECT_EQ(v._arrAdditionalElements.size(), 2u);
    // One show reports one impression, however many steps the loading took.
    EXPECT_EQ(server->requests("sendData/interstitialImpression").size(), 1u);
    const json shown = *v._currentGame;
    // The impression's reply brought the next set; it is laid out once this one closes.
    EXPECT_FALSE(a.redrawed());
    // Called directly, hide() closes without the slide, so the dismissal is counted with no tick
    // in between.
    a.hide();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(a.redrawed());
    EXPECT_TRUE(root->visible());
}

// The whole app: the house interstitial over level selection, and play going on after it.
class InterstitialOverLevelSelect : public ScreensFixture {};

TEST_F(InterstitialOverLevelSelect, ShowsOverTheScreenAndTheGameGoesOnAfterClose) {
    withoutAds();
    bootToLevelSelect();
    ASSERT_TRUE(Tavimo::state().client.interstitialAds) << "the client started after consent";
    render::PangoTextEngine::measureWith();  // as the desktop: stills and text alike
    // Installs the real drawer, so the still of the host is truly rendered here and not merely
    // counted.
    render::installStageDrawer();
    json set = setWith({{"bg_alpha", 60}},
                       json::array({{{"type", "txt"},
                                     {"text", "New: Bunny Garden"},
                                     {"xi", 5},
                                     {"yi", 6},
                                     {"width", 900},
                                     {"height", 80},
                                     {"font", "_sans"},
                                     {"size", 56},
                                     {"color", 0xFFFFFF},
                                     {"bold", true},
                                     {"filtersArr", json::array({{{"type", "shadow"}, {"color", 0x6B4A3A}}})}}}));
    // Replaces the whole list, so this single creative is picked whatever the shape of the screen.
    set["games"][0]["creative_set"] = json::array({{{"ratio", 133}, {"creative_url", "ads_default"}}});
    Tavimo::state().client.interstitialAds->newGamesListFromServer(set);
    // This fixture does not derive from InterstitialTest, so the test counts dismissals itself.
    int dismissed = 0;
    Tavimo::DISPACHER().addEventListener(Tavimo::INTERSTITIAL_DISMISSED, rt::ListenerKey::named(this, "d"),
                                         [&](rt::Event&) { ++dismissed; });
    Tavimo::showInterstitialAds(root);
    auto& v = Tavimo::state().client.interstitialAds->view();
    ASSERT_TRUE(tickUntil([&] { return v._mc->stage() && std::fabs(v._mc->y()) < 3; }, 200));
    EXPECT_FALSE(root->visible());

    render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
    render::Renderer picture(1280, 768, 1);
    picture.render(runtime.stage());
    EXPECT_TRUE(picture.writePng(testsupport::shotPath("house-interstitial.png")));

    // Presses land on the panel, not on the frozen screen beneath.
    auto* first = child(*osvLoading(), "b1");
    // The level button is still there but its screen is hidden, so it must not take the press.
    EXPECT_FALSE(takesPointer(*first));
    tap(*v._closeMc);
    // A limit of 100 leaves ample room for the slide and fade, which take 27 ticks.
    ASSERT_TRUE(tickUntil([&] { return dismissed == 1; }, 100));
    EXPECT_TRUE(root->visible());
    EXPECT_TRUE(logged(" +[EVENT]:interstitialDismissed"));
    // The screen's own mark must be cleared too, not only its visibility.
    EXPECT_FALSE(root->tavimoInterstitial);
    // The button may need a few ticks before it takes presses again; tapping sooner could lose the
    // tap.
    ASSERT_TRUE(tickUntil([&] { return takesPointer(*first); }, 10));
    tap(*first);
    // Both conditions matter: level one must be running and level selection must have gone.
    ASSERT_TRUE(tickUntil([&] { return game()->level() == 1 && !osvLoading()->visible(); }, 200))
        << "level one starts after the interstitial";
}
