// The more-games list: its disk cache and the merge of server lists, the icon download queue,
// the scrolling view and its taps; and the real program opening the list online, then offline
// from its cache.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "PromoFixture.h"
#include "platform/Images.h"
#include "promo/PromoFiles.h"
#include "runtime/TextField.h"
#include "support/PressAndSee.h"
#include "support/Screenshots.h"

namespace {

using nlohmann::json;
using platform::FileRoot;

// One entry of a made-up server list. The default stamp "2" leaves room on both sides, so a test
// can make an entry older with "1" or newer with "3".
struct Game {
    int campaign, id;
    std::string stamp = "2";
    int featured = 0;
};

// The host must stay the one that SetUp() answers with a wildcard and that downloads() looks for,
// or icons would go unanswered or uncounted.
std::string iconUrl(int campaign, int id) {
    return "http://icons.test/" + std::to_string(campaign) + "_" + std::to_string(id) + ".png";
}

// Builds the server's answer in the order given. Ids go out as strings while campaign and featured
// are numbers, so the app has to read both kinds.
json listOf(const std::vector<Game>& games) {
    json arr = json::array();
    for (const auto& g : games)
        arr.push_back({{"campaign_id", g.campaign},
                       {"id_game", std::to_string(g.id)},
                       {"title", "Game " + std::to_string(g.id)},
                       {"icon_url", iconUrl(g.campaign, g.id)},
                       {"icon_last_update", g.stamp},
                       {"market_url", "https://store.test/" + std::to_string(g.id)},
                       {"featured", g.featured},
                       {"priority", 1}});
    // The braces turn into a JSON object, not an array, because each inner pair starts with a
    // string.
    return {{"total", games.size()}, {"games", arr}};
}

// Campaigns go round 1, 2, 3 while ids rise from 10, so keys never repeat: games(4) is 1_10, 2_11,
// 3_12, 1_13. The keys and titles expected in the tests below come from this rule.
std::vector<Game> games(int n) {
    std::vector<Game> out;
    for (int i = 0; i < n; ++i) out.push_back({1 + i % 3, 10 + i});
    return out;
}

// The pixel vector must hold width times height entries, here 16. The string is built from a pair
// of iterators, so zero bytes inside the PNG are kept.
std::string pngBody() {
    platform::Image img{4, 4, std::vector<std::uint32_t>(16, 0xFFFF8800u)};
    auto png = platform::encodePng(img);
    return {png->begin(), png->end()};
}

}  // namespace

// The app is not built in SetUp(): each test calls make() itself, after it has set up the answers
// or cache files that the app should find.
class MoreGames : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        http().respond("http://icons.test/*", pngBody());
        root = std::make_shared<rt::DisplayObjectContainer>();
        runtime.stage().addChild(root);
    }
    // The app is destroyed before the base fixture is torn down, as it was built on what that
    // fixture set up.
    void TearDown() override {
        app.reset();
        PromoFixture::TearDown();
    }
    // Stands for a program start. The fake files outlive the app, so the new one finds what the
    // last one cached. The reset comes first because otherwise the new app would be built while
    // the old one still lived. The clicked list is not emptied here.
    void make() {
        app.reset();
        app = std::make_unique<MoreGamesApp>(KEY, [this](const GameInfo& g) { clicked.push_back(g.key()); });
    }
    // Icon downloads asked for so far.
    std::size_t downloads() const {
        // Failed tries count as well as good ones. The count starts from zero again after
        // http().clearRecord(), which some tests use to look at a single phase.
        std::size_t n = 0;
        for (const auto& u : const_cast<MoreGames*>(this)->http().urls())
            if (u.rfind("http://icons.test/", 0) == 0) ++n;
        return n;
    }
    platform::MemoryFiles& files() { return platform::fakeFiles(*services); }
    // The file name carries KEY. A missing file reads as an empty string, which the test of an
    // unchanged list relies on.
    std::string listText() {
        return promo::readTextFile(files(), FileRoot::Documents, std::string("tavimomoreApps/list_") + KEY + ".jsn");
    }
    // Feeds a list and lets every icon arrive.
    void feedAndLoad(const std::vector<Game>& g) {
        app->newGamesListFromServer(listOf(g));
        // The last of n icons is first asked for at frame 15 * (1 + n), and this waits 15 * (2 +
        // n) + 5. For three games that is 60 against 80, so 20 frames remain for the answer to be
        // taken in.
        ticks(15 * (2 + static_cast<int>(g.size())) + 5);
    }
    // Looks a row up by its list index and not by its place in rows(). An index that no row
    // carries throws, which fails the test at once.
    const MoreGamesApp::View::Row& row(int inx) {
        for (const auto& r : app->view().rows())
            if (r.inx == inx) return r;
        throw std::logic_error("no row");
    }
    // A row's top in the skin's units.
    double rowTop(int inx) { return row(inx).clip->y() + app->view().cont()->y() - 268; }
    // Finds direct children of the skin by name, such as the two arrows. The close button sits
    // deeper, inside mcHead, and is reached through that.
    bool visible(const char* name) { return app->view().skin()->getChildByName(name)->visible(); }
    // Gives the point at which the tests queue pointer events. It is worked out from the current
    // bounds, so ask again after the list has scrolled.
    rt::Point centre(const rt::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // An icon counts as shown when two things hold together: "ico" has a second child, and the
    // loading circle is hidden.
    bool showsIcon(int inx) {
        auto ico = row(inx).clip->getChild<rt::DisplayObjectContainer>("ico");
        return ico->numChildren() == 2 && !row(inx).clip->getChildByName("loadingCircle")->visible();
    }

    std::unique_ptr<MoreGamesApp> app;
    // Keys of the games opened, in tap order. Tests that loop over cases clear it themselves,
    // since make() does not.
    std::vector<std::string> clicked;
};

TEST(MoreGamesVersion, ComparesTheNewStampDigitByDigitOverItsOwnLength) {
    struct Case {
        const char *newer, *older;
        bool expected;
    };
    // In "10" over "105" the new stamp's own two digits are equal to the old ones, so it is not
    // newer. An empty stamp on either side gives false, while "11" over "1" is newer although the
    // old stamp is shorter. A letter does not make "1a" newer than "10".
    for (const auto& c :
         {Case{"105", "104", true}, Case{"104", "104", false}, Case{"099", "104", false}, Case{"10", "105", false},
          Case{"2", "", false}, Case{"", "1", false}, Case{"1a", "10", false}, Case{"11", "1", true}})
        EXPECT_EQ(MoreGamesApp::isNewVersion(c.newer, c.older), c.expected) << c.newer << " over " << c.older;
}

TEST_F(MoreGames, TheKthQueuedIconIsFirstAskedForAfterFifteenTimesOnePlusKFrames) {
    // Every download fails, so the queue never shrinks and the retry times show up along with the
    // first tries.
    http().respond("http://icons.test/*", "", 500);
    make();
    app->newGamesListFromServer(listOf(games(3)));
    ASSERT_EQ(app->iconLoaderNeedArr().size(), 3u);
    std::vector<int> askedAt;
    // The icons are tried at 30, 60, 120, at 45, 75 and at 60, 90. The second one's third try
    // would fall at 75 + 60 = 135, so stopping at 130 keeps it out of the expected list.
    for (int t = 1; t <= 130; ++t) {
        const auto before = downloads();
        runtime.tick();
        // Adds the frame once per new request, so two requests in the same frame put it in twice.
        // That is where the double 60 comes from: the first icon's retry and the third icon's
        // first try.
        for (auto i = before; i < downloads(); ++i) askedAt.push_back(t);
    }
    // 30, 45 and 60; the failed ones again 30 frames after their first try, then 60 after that.
    EXPECT_THAT(askedAt, ::testing::ElementsAre(30, 45, 60, 60, 75, 90, 120));
}

TEST_F(MoreGames, DownloadedIconsAndRecordsAreCachedAndTheSameListAgainChangesNothing) {
    make();
    // With an empty cache nothing can be offered yet. The flag is true further down, right after
    // the second make(), before any server list has come.
    EXPECT_FALSE(Tavimo::state().client.moreGamesEnable);
    feedAndLoad(games(3));
    EXPECT_EQ(downloads(), 3u);
    EXPECT_EQ(listText(), "1_10,2_11,3_12");
    for (const char* f : {"1/10/info.jsn", "1/10/ico.ibm", "3/12/info.jsn", "3/12/ico.ibm"})
        EXPECT_TRUE(files().exists(FileRoot::Documents, std::string("tavimomoreApps/") + f)) << f;
    EXPECT_TRUE(files().exists(FileRoot::Documents, "tavimomoreApps/support.tss"));

    // Next start: the list is there at once, with its icons after the decode.
    make();
    EXPECT_TRUE(Tavimo::state().client.moreGamesEnable);
    EXPECT_THAT(app->viewList(), ::testing::ElementsAre("1_10", "2_11", "3_12"));
    ticks(2);
    EXPECT_TRUE(showsIcon(0) && showsIcon(2));
    const auto before = downloads();
    // With the file gone, a rewrite would show: if the unchanged list were saved again, listText()
    // would no longer be empty.
    ASSERT_TRUE(files().remove(FileRoot::Documents, std::string("tavimomoreApps/list_") + KEY + ".jsn").ok());
    feedAndLoad(games(3));
    EXPECT_EQ(downloads(), before);
    EXPECT_EQ(listText(), "");  // not written again
}

TEST_F(MoreGames, ANewerStampOrAChangedBadgeReplacesTheRecordAndFetchesItsIconAgain) {
    make();
    feedAndLoad(games(3));
    // The restart makes the app compare the new list with records read back from disk, not with
    // those it still had in memory.
    make();
    ticks(2);
    auto changed = games(3);
    changed[1].stamp = "3";   // newer
    changed[2].featured = 1;  // badge on
    changed[0].stamp = "1";   // older: kept
    // A 404 keeps the two refetched icons away, so the rows can be seen in their loading state
    // first.
    http().respond("http://icons.test/*", "", 404);
    http().clearRecord();
    app->newGamesListFromServer(listOf(changed));
    EXPECT_EQ(app->iconLoaderNeedArr().size(), 2u);
    EXPECT_TRUE(showsIcon(0));
    EXPECT_FALSE(showsIcon(1));
    EXPECT_FALSE(showsIcon(2));
    EXPECT_TRUE(row(2).clip->getChildByName("featured")->visible());
    // The loading circle turns through frames 1 to 19 while the icon is away.
    app->show(root);
    std::set<int> frames;
    // Forty frames are more than twice the 19 of the circle, enough to see each of them, and too
    // few for the second queued icon, which is first due at frame 45.
    for (int i = 0; i < 40; ++i) {
        runtime.tick();
        frames.insert(row(1).clip->getChild<rt::MovieClip>("loadingCircle")->currentFrame());
    }
    EXPECT_EQ(frames.size(), 19u);
    EXPECT_EQ(*frames.begin(), 1);
    EXPECT_EQ(*frames.rbegin(), 19);

    // By now the first queued icon has failed once, at frame 30, and tries again at 60. The second
    // meets the good answer on its first try at 45. Together that makes the three requests counted
    // below.
    http().respond("http://icons.test/*", pngBody());
    ticks(120);
    EXPECT_EQ(downloads(), 3u);  // one failed try, then one good one each
    EXPECT_TRUE(showsIcon(1) && showsIcon(2));
    auto info = json::parse(promo::readTextFile(files(), FileRoot::Documents, "tavimomoreApps/2/11/info.jsn"));
    EXPECT_EQ(info["icon_last_update"], "3");
}

TEST_F(MoreGames, ADroppedGameStaysUntilTheNextStartAndANewOneIsAppended) {
    make();
    feedAndLoad(games(3));
    auto next = games(3);
    // From here the view and the file differ. The running view keeps 1_10 in its old place and
    // adds 7_70 at the end, while the file holds just what the server sent. The next make() reads
    // the file, and 1_10 is gone.
    next.erase(next.begin());
    next.push_back({7, 70});
    feedAndLoad(next);
    EXPECT_THAT(app->viewList(), ::testing::ElementsAre("1_10", "2_11", "3_12", "7_70"));
    EXPECT_EQ(listText(), "2_11,3_12,7_70");
    make();
    EXPECT_THAT(app->viewList(), ::testing::ElementsAre("2_11", "3_12", "7_70"));
}

TEST_F(MoreGames, BadCacheFilesLeaveTheirGamesOut) {
    make();
    feedAndLoad(games(3));
    promo::writeTextFile(files(), FileRoot::Documents, "tavimomoreApps/2/11/info.jsn", "{not json");
    // Each key tests a different case: 2_11 has a record that no longer parses, ../x_1 would lead
    // out of the cache folder, and 9_99 has no record on disk. 3_12 has a good record and a spoilt
    // icon, so it stays in the list and its icon is fetched again.
    promo::writeTextFile(files(), FileRoot::Documents, std::string("tavimomoreApps/list_") + KEY + ".jsn",
                         "1_10,2_11,../x_1,3_12,9_99");
    (void)files().writeFile(FileRoot::Documents, "tavimomoreApps/3/12/ico.ibm", std::string_view("garbage"));
    http().clearRecord();
    make();
    EXPECT_THAT(app->viewList(), ::testing::ElementsAre("1_10", "3_12"));
    // The spoilt icon is alone in the queue, so it is asked for at frame 30 and has ten frames
    // left to arrive.
    ticks(40);
    EXPECT_EQ(downloads(), 1u);  // the unreadable icon only
    EXPECT_TRUE(showsIcon(0) && showsIcon(1));
}

TEST_F(MoreGames, ListsScrollByTheirLengthAndShowTheArrowsAtTheRests) {
    struct Case {
        int n;
        bool scrolls, downAtTop, upAtBottom;
    };
    // Six rows do not scroll at all. Eight scroll but show no arrow at either end, and from nine
    // on the down arrow shows at the top and the up arrow at the bottom.
    for (const auto& c : {Case{6, false, false, false}, Case{8, true, false, false}, Case{9, true, true, true},
                          Case{12, true, true, true}, Case{30, true, true, true}}) {
        SCOPED_TRACE(c.n);
        make();
        app->newGamesListFromServer(listOf(games(c.n)));
        app->show(root);
        ticks(2);
        EXPECT_EQ(rowTop(0), 116);
        EXPECT_FALSE(visible("btnUp"));
        EXPECT_EQ(visible("btnDown"), c.downAtTop);
        // Swipe the list far up a few times, then let it settle.
        for (int swipe = 0; swipe < 5; ++swipe) {
            runtime.queuePointerDown(640, 700);
            runtime.tick();
            for (int i = 1; i <= 20; ++i) {
                runtime.queuePointerMove(640, 700 - 30 * i);
                runtime.tick();
            }
            runtime.queuePointerUp(640, 100);
            ticks(60);
        }
        if (c.scrolls) {
            // At the lower rest the last row's top is always at 831, whatever the length. A list
            // that does not scroll must come back to 116 after being dragged.
            EXPECT_EQ(rowTop(c.n - 1), 831);
        } else {
            EXPECT_EQ(rowTop(0), 116);
        }
        EXPECT_EQ(visible("btnUp"), c.upAtBottom);
        EXPECT_FALSE(visible("btnDown"));
        EXPECT_TRUE(clicked.empty());
    }
}

TEST_F(MoreGames, HoldingTheArrowsMovesThirtyTwoPixelsAFrameBothWays) {
    make();
    app->newGamesListFromServer(listOf(games(20)));
    app->show(root);
    ticks(2);
    const auto down = centre(*app->view().skin()->getChildByName("btnDown"));
    runtime.queuePointerDown(down.x, down.y);
    ticks(2);  // the first move only brings the accumulator to rest
    const double y0 = app->view().cont()->y();
    // Exactly one frame lies between the two readings, so the difference is the arrow's speed. The
    // down arrow moves the container up, hence the minus.
    ticks(1);
    EXPECT_EQ(app->view().cont()->y(), y0 - 32);
    // At 32 pixels a frame this is 6400 pixels, more than the list is long, so the button is still
    // held when the end is reached and must not push past it.
    ticks(200);
    runtime.queuePointerUp(down.x, down.y);
    ticks(100);
    EXPECT_EQ(rowTop(19), 831);
    EXPECT_EQ(row(19).clip->getChild<rt::TextField>("txtTitle")->text(), "Game 29");
    const auto up = centre(*app->view().skin()->getChildByName("btnUp"));
    runtime.queuePointerDown(up.x, up.y);
    // Held longer than on the way down, so the top is surely reached. There glbTop() has to be
    // exactly 0, with no remainder left from the scrolling.
    ticks(250);
    runtime.queuePointerUp(up.x, up.y);
    ticks(100);
    EXPECT_EQ(rowTop(0), 116);
    EXPECT_EQ(app->view().glbTop(), 0);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MoreGames, ATapOpensTheRowsGameUnlessThePointerMovedMoreThanThreePixelsInAFrame) {
    struct Case {
        const char* what;
        double dy;
        int upOn;  // the row released over
        bool taps;
    };
    // Three pixels in a frame is still a tap and four is not. In the last case the pointer does
    // not move while pressed on row 1 but is let go over row 2, and neither game opens.
    for (const auto& c : {Case{"still", 0, 1, true}, Case{"3 px", 3, 1, true}, Case{"4 px", 4, 1, false},
                          Case{"other row", 0, 2, false}}) {
        SCOPED_TRACE(c.what);
        make();
        clicked.clear();
        app->newGamesListFromServer(listOf(games(9)));
        app->show(root);
        ticks(2);
        const auto at = centre(*row(1).clip->getChildByName("btnInstall"));
        runtime.queuePointerDown(at.x, at.y);
        // Press, move and release get a frame each, so that dy is the whole movement of one frame.
        // Queued together, the limit per frame would not be what is measured.
        runtime.tick();
        runtime.queuePointerMove(at.x, at.y - c.dy);
        runtime.tick();
        const auto end = c.upOn == 1 ? rt::Point{at.x, at.y - c.dy} : centre(*row(c.upOn).clip);
        runtime.queuePointerUp(end.x, end.y);
        runtime.tick();
        EXPECT_EQ(clicked, c.taps ? std::vector<std::string>{"2_11"} : std::vector<std::string>{});
    }
}

TEST_F(MoreGames, TheCloseButtonAndHideFireDismissedOnlyWhenOpen) {
    int dismissed = 0;
    Tavimo::DISPACHER().addEventListener(Tavimo::MOREAPPS_DISMISSED, rt::ListenerKey::named(this, "d"),
                                         [&](rt::Event&) { ++dismissed; });
    make();
    app->newGamesListFromServer(listOf(games(2)));
    // hide() on a list that is not open returns false and fires nothing. The same call after the
    // close button checks this again, and the count of one proves that neither call added an
    // event.
    EXPECT_FALSE(app->hide());
    app->show(root);
    ticks(1);
    EXPECT_TRUE(app->isOpen());
    const auto close =
        centre(*app->view().skin()->getChild<rt::DisplayObjectContainer>("mcHead")->getChildByName("btnClose"));
    runtime.queuePointerDown(close.x, close.y);
    runtime.queuePointerUp(close.x, close.y);
    runtime.tick();
    EXPECT_FALSE(app->isOpen());
    EXPECT_FALSE(app->hide());
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(clicked.empty());
}

// Every button of the list answers a press: something changes on the screen, in the log, or the
// game asked for opens (a quick tap on an arrow too, unless classic).
TEST_F(MoreGames, EveryButtonOfTheListAnswersAPress) {
    // The up arrow is left out because it is hidden while the list rests at the top.
    for (const char* name : {"btnInstall", "btnDown", "btnClose"}) {
        SCOPED_TRACE(name);
        make();
        clicked.clear();
        app->newGamesListFromServer(listOf(games(9)));
        app->show(root);
        ticks(2);
        auto head = app->view().skin()->getChild<rt::DisplayObjectContainer>("mcHead");
        // The three buttons have different parents: btnInstall is in a row's clip, btnClose in the
        // head and btnDown directly in the skin.
        std::shared_ptr<rt::DisplayObject> button =
            name == std::string("btnInstall") ? row(1).clip->getChildByName(name)
            : name == std::string("btnClose") ? head->getChildByName(name)
                                               : app->view().skin()->getChildByName(name);
        ASSERT_TRUE(button && button->visible());
        const auto answer = testsupport::pressAndSee(runtime, centre(*button), lines);
        // A tap on btnInstall may change nothing on the screen, so the recorded click counts as an
        // answer too.
        EXPECT_TRUE(answer.any() || !clicked.empty()) << "a press changes nothing";
        app->hide();
    }
    // The classic arrows move the list only while held.
    services->settings.classic = true;
    make();
    app->newGamesListFromServer(listOf(games(9)));
    app->show(root);
    ticks(2);
    const auto y = app->view().cont()->y();
    const auto down = centre(*app->view().skin()->getChildByName("btnDown"));
    // Press and release are queued for the same frame, so the arrow is never held over a frame and
    // the container has to stay where it was.
    runtime.queuePointerDown(down.x, down.y);
    runtime.queuePointerUp(down.x, down.y);
    ticks(10);
    EXPECT_EQ(app->view().cont()->y(), y);
}

// ---------------------------------------------------------------- the real program

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so it can be used in failure messages
// without a check.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search goes on one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Both runs share one data folder, and that is what the test is about: the first fills the cache
// from the server, the second has nothing else to show. They must stay in this order.
TEST(MoreGamesEndToEnd, OpensFromLevelSelectOnlineThenOfflineFromItsCache) {
    testsupport::DevServer server({"--scenario", "returning"});
    std::string tmpl = (fs::temp_directory_path() / "purrwick-moregames-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string itself, so the path may be read
    // from it only afterwards.
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path dir = tmpl;
    const fs::path shots = testsupport::shotFolder();
    const std::string program = std::string("LSAN_OPTIONS=detect_leaks=0 '") + PURRWICK_BINARY +
                                "' --headless --seed 3 --ticks 30000 --data-dir '" + (dir / "data").string() +
                                "' --log '" + (dir / "log.txt").string() + "' ";
    // A program killed by a signal has no exit status and gives -1, so a crash fails the check for
    // 0 as well.
    auto exitCode = [](int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; };
    auto run = [&](const std::string& urls, const std::string& script) {
        // The stream is a temporary and is closed at the end of this statement, so the whole
        // script is on disk before the program starts reading it.
        std::ofstream(dir / "run.txt") << script;
        return exitCode(
            std::system((program + urls + " --script '" + (dir / "run.txt").string() + "' > /dev/null 2>&1").c_str()));
    };
    // Every game of the cached list has its icon on disk.
    const fs::path cache = dir / "data" / "documents" / "tavimomoreApps";
    auto iconsCached = [&] {
        if (!fs::is_directory(cache)) return false;
        fs::path list;
        for (const auto& e : fs::directory_iterator(cache))
            if (e.path().filename().string().rfind("list_", 0) == 0) list = e.path();
        std::ifstream in(list, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Two bytes come before the keys in the file, so a file of two bytes or fewer lists no
        // game. If no list file was found, the text is empty and ends here too.
        if (text.size() <= 2) return false;
        std::stringstream keys(text.substr(2));
        for (std::string key; std::getline(keys, key, ',');)
            if (!fs::exists(cache / key.replace(key.find('_'), 1, "/") / "ico.ibm")) return false;
        return true;
    };

    // Online: the list comes with the authorisation and its icons are cached as they arrive; the
    // run waits until every download has ended.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string online = "--consent-url " + server.consentUrl() + " --promo-url " + server.promoUrl();
    // The script is sent through the program's standard input. With SIGPIPE ignored, a program
    // that ends early makes the writes fail instead of ending the test, and its exit status is
    // then reported below.
    FILE* pipe = popen((program + online + " --script - > /dev/null 2>&1").c_str(), "w");
    ASSERT_TRUE(pipe);
    auto send = [&](const std::string& lines) {
        std::fputs(lines.c_str(), pipe);
        // Without the flush the lines could stay in this process's buffer while the program waits
        // for them.
        std::fflush(pipe);
    };
    send("wait-log +++INIT 3000\nwait-idle 3000\nwait 10\nwait-idle 3000\n");
    send("wait 240\ntap plyBtn\nwait 20\ntap btnMg\nwait 5\ndump " + (dir / "online.txt").string() +
         "\ntap btnClose\nwait 3\ndump " + (dir / "closed.txt").string() + "\nquit\n");
    // pclose waits for the program to end, so the cache, the dumps and the log are complete when
    // they are read from here on.
    ASSERT_EQ(exitCode(pclose(pipe)), 0) << readAll(dir / "log.txt");
    EXPECT_TRUE(iconsCached());
    const std::string first = readAll(dir / "online.txt");
    EXPECT_NE(first.find("McMoreGamesAppSkin"), std::string::npos) << first;
    EXPECT_NE(first.find("text=\"Bunny Garden\""), std::string::npos);
    EXPECT_EQ(countOf(readAll(dir / "closed.txt"), "McMoreGamesAppSkin"), 0);
    EXPECT_GE(server.requests("sendData/moreappsImpression").size(), 1u);
    EXPECT_GE(server.requests("images/uploads/icon_bunny-garden.png").size(), 1u);

    // Offline: the cached list opens at once, with its icons, from a level's toolbar and from
    // the win screen.
    const std::string offline =
        "--offline --set TEST_FAST_WIN=1 --consent-url " + server.consentUrl() + " --promo-url " + server.promoUrl();
    const std::string script =
        "wait-log +++INIT 3000\nwait 240\ntap plyBtn\nwait 20\ntap b1\n"
        "wait-log _toLevel != -1 60\nwait 10\ntap btnMg\nwait 3\ndump " +
        (dir / "offline.txt").string() + "\nscreenshot " + (shots / "more-games.png").string() +
        "\ntap btnClose\nwait 130\ntap mgBtn\nwait 3\ndump " + (dir / "win.txt").string() + "\nquit\n";
    ASSERT_EQ(run(offline, script), 0) << readAll(dir / "log.txt");
    const std::string second = readAll(dir / "offline.txt");
    EXPECT_NE(second.find("McMoreGamesAppSkin"), std::string::npos) << second;
    EXPECT_NE(second.find("text=\"Bunny Garden\""), std::string::npos);
    EXPECT_GE(countOf(second, "Bitmap"), 8) << second;
    EXPECT_EQ(countOf(readAll(dir / "win.txt"), "McMoreGamesAppSkin"), 1);
    EXPECT_EQ(countOf(readAll(dir / "log.txt"), "btnLinkHandler called"), 2);
    // Reached only when no ASSERT has failed. Otherwise the folder stays behind with its log and
    // dumps.
    fs::remove_all(dir);
}

// A 4096 x 4096 icon is a few kilobytes to download and 64 MB decoded: it is kept, drawn and
// cached at 256 pixels a side, and a full-size icon an earlier version cached is written back small.
TEST_F(MoreGames, HugeIconsAreKeptAndCachedSmall) {
    // One plain colour keeps the encoded PNG small although it has 16,777,216 pixels.
    platform::Image big{4096, 4096, std::vector<std::uint32_t>(4096u * 4096u, 0xFFFF8800u)};
    auto bigPng = platform::encodePng(big);
    ASSERT_TRUE(bigPng);
    http().respond("http://icons.test/*", std::string(bigPng->begin(), bigPng->end()));
    const std::string cached = "tavimomoreApps/1/10/ico.ibm";
    // Gives the longer side of the cached icon, or -1 if the file is missing or its size cannot be
    // read, so a missing icon cannot pass for a small one.
    auto cachedSide = [&] {
        auto bytes = files().readFile(FileRoot::Documents, cached);
        auto size = bytes ? platform::imageSize(*bytes) : platform::Result<platform::ImageSize>::failure("none");
        return size ? std::max(size->width, size->height) : -1;
    };
    make();
    feedAndLoad(games(1));
    ASSERT_TRUE(app->getGameInfo(0) && app->getGameInfo(0)->icon_bmp);
    EXPECT_EQ(app->getGameInfo(0)->icon_bmp->width(), 256);
    EXPECT_EQ(app->getGameInfo(0)->icon_bmp->height(), 256);
    EXPECT_EQ(cachedSide(), 256);

    // Puts the full-size PNG back in the cache, as if it had been left there before icons were
    // made smaller.
    ASSERT_TRUE(files().writeFile(FileRoot::Documents, cached, std::span<const std::uint8_t>(*bigPng)).ok());
    make();
    // Two frames are far too few for a download, first due at frame 30, so the small icon can only
    // come from the cached big one.
    ticks(2);
    ASSERT_TRUE(app->getGameInfo(0)->icon_bmp);
    EXPECT_EQ(app->getGameInfo(0)->icon_bmp->width(), 256);
    EXPECT_EQ(cachedSide(), 256);
}
