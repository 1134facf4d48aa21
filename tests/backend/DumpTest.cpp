/*
 * Checks the text form of a display tree and the lookup of objects by dotted path. The format
 * tests call the alpha and quoting helpers directly. The fixture tests build small trees on the
 * stage of a fresh runtime, then compare either the whole dump or the object a path leads to. The
 * order of addChild calls matters in both: it sets the order of the dumped lines and decides which
 * of two equal names lies on top.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "backend/Dump.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

// A code class built on an art class, as the game's screens are.
class Item : public rt::MovieClip {
public:
    [[nodiscard]] std::string typeName() const override { return "Item"; }
    // Shows in the dump as its own name joined to the art class, "Item:ItemMc", where the plain
    // MovieClip further down shows its art class alone, "CatMc".
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};

class Kitn : public rt::Sprite {
public:
    [[nodiscard]] std::string typeName() const override { return "Kitn"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
};

template <class T>
std::shared_ptr<T> named(const std::string& name) {
    auto obj = std::make_shared<T>();
    obj->setName(name);
    return obj;
}

std::shared_ptr<rt::Sprite> box(const std::string& name, double w, double h) {
    auto s = named<rt::Sprite>(name);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

struct DumpFixture : ::testing::Test {
    rt::Runtime runtime;
    // Must stay declared after runtime: members are initialised in declaration order, and this
    // reference is taken from it.
    rt::Stage& stage = runtime.stage();

    std::string dump() {
        std::ostringstream out;
        backend::dumpTree(stage, out);
        return out.str();
    }
};

TEST(DumpFormat, AlphaHasAtMostThreeDecimals) {
    // Rounding comes before trailing zeros are dropped, so 0.9999 becomes "1" and 0.0004 becomes
    // "0".
    const std::pair<double, const char*> cases[] = {
        {1, "1"}, {0, "0"}, {0.5, "0.5"}, {1.0 / 3, "0.333"}, {0.25, "0.25"}, {0.9999, "1"}, {0.0004, "0"},
    };
    for (auto [alpha, text] : cases) EXPECT_EQ(backend::formatAlpha(alpha), text) << alpha;
}

TEST(DumpFormat, QuotedTextIsEscaped) {
    EXPECT_EQ(backend::escapeQuoted("plain"), "plain");
    EXPECT_EQ(backend::escapeQuoted("say \"hi\""), "say \\\"hi\\\"");
    EXPECT_EQ(backend::escapeQuoted("one\ntwo"), "one\\ntwo");
    EXPECT_EQ(backend::escapeQuoted("back\\slash"), "back\\\\slash");
    EXPECT_EQ(backend::escapeQuoted("\\n"), "\\\\n") << "a written backslash-n stays apart from a line break";
}

TEST_F(DumpFixture, ListsTheTreeInDrawingOrderWithClassesFramesAndText) {
    auto kitn = named<Kitn>("kitten");
    // Position and size round separately: 10.6 gives 11 and the width 100.5 gives 101, while
    // rounded edges (11 and 111) would give 100.
    kitn->setPosition(10.6, 20.4);
    kitn->graphics().beginFill(0x00FF00);
    kitn->graphics().drawRect(0, 0, 100.5, 50);
    stage.addChild(kitn);

    auto item = named<Item>("bowl");
    item->setArtClass("ItemMc");
    auto timeline = std::make_shared<rt::Timeline>(4);
    item->setTimeline(timeline);
    // Needs the four-frame timeline set first; the dump then says frame=3/4, while the clip
    // without a timeline says 1/1.
    item->gotoAndStop(3);
    kitn->addChild(item);

    auto art = named<rt::MovieClip>("cat");
    art->setArtClass("CatMc");
    art->setAlpha(0.5);
    art->setVisible(false);
    stage.addChild(art);

    auto scaled = named<rt::Sprite>("scaled");
    // Bounds are in stage units, so the scale reaches the children: the shape starts at 100 + 2*5
    // = 110 and is 20 wide, the text starts at 700,900 and measures 400 by 80. Their union gives
    // the parent 1100 - 110 = 990 by 980 - 110 = 870.
    scaled->setScale(2);
    scaled->setPosition(100, 100);
    auto inner = std::make_shared<rt::Shape>();
    inner->graphics().beginFill(0x0000FF);
    inner->graphics().drawRect(0, 0, 10, 10);
    inner->setPosition(5, 5);
    scaled->addChild(inner);
    stage.addChild(scaled);

    auto text = named<rt::TextField>("label");
    text->setBoxSize(200, 40);
    text->setPosition(300, 400);
    text->setText("Say \"hi\"\nback\\slash");
    scaled->addChild(text);

    EXPECT_EQ(
        dump(),
        "Kitn \"kitten\" visible=1 alpha=1 bounds=11,20,101,50\n"
        "  Item:ItemMc \"bowl\" frame=3/4 visible=1 alpha=1 bounds=0,0,0,0\n"
        "CatMc \"cat\" frame=1/1 visible=0 alpha=0.5 bounds=0,0,0,0\n"
        "Sprite \"scaled\" visible=1 alpha=1 bounds=110,110,990,870\n"
        "  Shape \"\" visible=1 alpha=1 bounds=110,110,20,20\n"
        "  TextField \"label\" visible=1 alpha=1 bounds=700,900,400,80 text=\"Say \\\"hi\\\"\\nback\\\\slash\"\n");
}

TEST_F(DumpFixture, PathFindsTheTopmostVisibleMatchAtAnyDepth) {
    auto menu = box("menu", 400, 400);
    auto panel = box("panel", 300, 300);
    auto menuPlay = box("play", 50, 50);
    panel->addChild(menuPlay);
    menu->addChild(panel);
    auto popup = box("popup", 200, 200);
    auto popupPlay = box("play", 20, 20);
    popup->addChild(popupPlay);
    auto hidden = box("hidden", 10, 10);
    hidden->setVisible(false);
    auto hiddenPlay = box("play", 5, 5);
    hidden->addChild(hiddenPlay);
    stage.addChild(menu);
    stage.addChild(popup);
    stage.addChild(hidden);

    // A path names ancestors from the outside in and may skip levels, so "menu.play" passes over
    // panel but "panel.menu" finds nothing. Plain "play" gives the popup's, added after the menu;
    // the one in the hidden box lies higher still but doesn't count.
    const std::pair<const char*, rt::DisplayObject*> cases[] = {
        {"play", popupPlay.get()},
        {"menu.play", menuPlay.get()},
        {"panel.play", menuPlay.get()},
        {"menu.panel.play", menuPlay.get()},
        {"popup.play", popupPlay.get()},
        {"menu", menu.get()},
        {"panel.menu", nullptr},
        {"menu.popup", nullptr},
        {"play.menu", nullptr},
        {"hidden.play", nullptr},
        {"hidden", nullptr},
        {"missing", nullptr},
        {"", nullptr},
    };
    for (auto [path, want] : cases) EXPECT_EQ(backend::findByPath(stage, path).get(), want) << path;

    popup->setVisible(false);
    EXPECT_EQ(backend::findByPath(stage, "play").get(), menuPlay.get()) << "a hidden parent hides its children";
}

}  // namespace
