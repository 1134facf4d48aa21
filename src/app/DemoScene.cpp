/*
 * Builds a small demo picture with a looping ball and a button that counts clicks. Helpers make
 * the parts, and the constructor adds them with the backdrop first. The ball takes another path:
 * registerArt() gives the library a builder, and the constructor asks the library for a clip of
 * that class, so registerArt() has to run before a scene is made. From then on the ball follows
 * its timeline, and the scene itself reacts to button clicks.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"

namespace app {

namespace {

constexpr double kGround = 540;  // where the ball lands
constexpr double kBallR = 48;

std::shared_ptr<rt::TextField> makeLabel(const std::string& name, const std::string& text, double w, double h,
                                         double size, std::uint32_t colour) {
    auto field = std::make_shared<rt::TextField>();
    field->setName(name);
    rt::TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = colour;
    format.align = rt::TextAlign::Center;
    // Format and box are in place before setText(), so the text arrives with its layout settled.
    field->setDefaultTextFormat(format);
    field->setBoxSize(w, h);
    field->setSelectable(false);
    field->setText(text);
    return field;
}

// The ball's timeline: one rise and fall with a squash on landing, and a shadow that grows as
// the ball comes down.
void buildBall(rt::MovieClip& clip) {
    auto timeline = std::make_shared<rt::Timeline>(DemoScene::BALL_FRAMES);
    int shadow = timeline->place(
        "ballShadow",
        [] {
            auto s = std::make_shared<rt::Shape>();
            s->graphics().beginFill(0x2E7D32, 0.35);
            s->graphics().drawEllipse(-60, -12, 120, 24);
            return std::static_pointer_cast<rt::DisplayObject>(s);
        },
        1, DemoScene::BALL_FRAMES, rt::Placement{0, 0});
    // The body is drawn round its own centre, so the placement lifts it by the radius and its
    // lowest point rests at y = 0 of the clip.
    int body = timeline->place(
        "ballBody",
        [] {
            auto s = std::make_shared<rt::Shape>();
            auto& g = s->graphics();
            g.lineStyle(4, 0xB3261E);
            g.beginFill(0xFF5252);
            g.drawCircle(0, 0, kBallR);
            g.endFill();
            g.lineStyle();
            g.beginFill(0xFFEB3B);
            g.drawRect(-kBallR + 6, -10, 2 * kBallR - 12, 20);  // a yellow band
            g.endFill();
            g.beginFill(0xFFFFFF, 0.8);
            g.drawEllipse(-30, -34, 26, 16);  // shine
            g.endFill();
            return std::static_pointer_cast<rt::DisplayObject>(s);
        },
        1, DemoScene::BALL_FRAMES, rt::Placement{0, -kBallR});
    for (int f = 1; f <= DemoScene::BALL_FRAMES; ++f) {
        // Phase stops short of 1, so the loop back to frame 1 does not show the ground pose twice.
        // With 40 frames, for example, frame 21 has phase 0.5: height 220, y = -268 and a shadow
        // at half size.
        const double phase = static_cast<double>(f - 1) / DemoScene::BALL_FRAMES;  // 0 on the ground
        const double height = 220 * std::sin(phase * M_PI);
        const bool landing = f == 1;
        rt::Placement at;
        at.y = -kBallR - height;
        at.scaleX = landing ? 1.2 : 1;
        at.scaleY = landing ? 0.8 : 1;
        // The squash shrinks the ball about its centre, so the centre has to drop too: at -38.4,
        // with 48 * 0.8 = 38.4 below it, the ball still touches the ground.
        if (landing) at.y = -kBallR * 0.8;
        timeline->key(body, f, at);
        rt::Placement under;
        under.scaleX = under.scaleY = 1 - 0.5 * height / 220;
        timeline->key(shadow, f, under);
    }
    timeline->label("bounce", 1);
    clip.setTimeline(std::move(timeline));
}

// The sky gradient is 1638.4 units long before its matrix; scaled to 600, turned upright and
// centred at y = 300, it runs from 0 to 600. The hills are whole ellipses whose lower parts fall
// below the 768 px sky.
std::shared_ptr<rt::Shape> makeBackdrop() {
    auto s = std::make_shared<rt::Shape>();
    s->setName("backdrop");
    auto& g = s->graphics();
    // Sky: deep blue at the top fading to a pale blue at the horizon.
    g.beginGradientFill(rt::GradientType::Linear, {0x4FC3F7, 0xE1F5FE}, {1, 1}, {0, 255},
                        rt::Matrix::compose(640, 300, 600 / 1638.4, 1, 90));
    g.drawRect(0, 0, 1280, 768);
    g.endFill();
    // Rolling green hills.
    g.beginFill(0x81C784);
    g.drawEllipse(-200, 470, 900, 500);
    g.endFill();
    g.beginFill(0x66BB6A);
    g.drawEllipse(500, 500, 1000, 500);
    g.endFill();
    return s;
}

std::shared_ptr<rt::Shape> makeSun() {
    auto s = std::make_shared<rt::Shape>();
    s->setName("sun");
    auto& g = s->graphics();
    g.beginFill(0xFFB300);
    // Twelve rays, 30 degrees apart, each reach 15 degrees to either side of their tip, so
    // neighbours share a base corner. The first goes from (67.6, -18.1) to (110, 0) to (67.6,
    // 18.1).
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6, b = a + M_PI / 12, c = a - M_PI / 12;
        g.moveTo(std::cos(c) * 70, std::sin(c) * 70);
        g.lineTo(std::cos(a) * 110, std::sin(a) * 110);
        g.lineTo(std::cos(b) * 70, std::sin(b) * 70);
        g.lineTo(std::cos(c) * 70, std::sin(c) * 70);
    }
    g.endFill();
    g.beginFill(0xFFEE58);
    // Radius 78 covers the ray bases, which lie at 70.
    g.drawCircle(0, 0, 78);
    g.endFill();
    s->setPosition(1110, 150);
    return s;
}

std::shared_ptr<rt::Sprite> makeButton() {
    auto button = std::make_shared<rt::Sprite>();
    button->setName("demoButton");
    auto& g = button->graphics();
    g.beginFill(0xAD1457);
    g.drawRoundRect(0, 6, 260, 96, 48);  // a darker rim below gives it depth
    g.endFill();
    g.beginFill(0xEC407A);
    g.drawRoundRect(0, 0, 260, 96, 48);
    g.endFill();
    auto label = makeLabel("label", "Press me!", 260, 60, 36, 0xFFFFFF);
    // The 60 px box starts 18 down, so its middle is at 48, half of the 96 px face.
    label->setPosition(0, 18);
    button->addChild(label);
    button->setButtonMode(true);
    button->setMouseChildren(false);  // the whole button takes the press, label included
    button->setPosition(510, 590);
    return button;
}

}  // namespace

DemoScene::DemoScene() {
    auto& library = rt::ArtLibrary::instance();

    addChild(makeBackdrop());
    addChild(makeSun());

    auto title = makeLabel("title", "Hello from Purrwick", 1280, 100, 64, 0x6A1B9A);
    title->setPosition(0, 60);
    addChild(title);

    auto hint = makeLabel("hint", "Tap \"Press me!\"\nand count along", 400, 90, 28, 0x1565C0);
    hint->setMultiline(true);
    hint->setPosition(40, 250);
    addChild(hint);

    ball_ = library.create(BALL_CLASS);
    ball_->setName("ball");
    ball_->setPosition(640, kGround);
    // Logs once per loop, when the last frame is reached.
    ball_->addFrameScript(BALL_FRAMES, [] { rt::log("demo: loop"); });
    addChild(ball_);

    button_ = makeButton();
    button_->addEventListener(rt::MouseEvent::CLICK, this, &DemoScene::onButtonClick);
    addChild(button_);

    counter_ = makeLabel("counter", "Clicks: 0", 400, 50, 28, 0x1565C0);
    counter_->setPosition(440, 700);
    addChild(counter_);
}

void DemoScene::registerArt(rt::ArtLibrary& library) { library.registerClass(BALL_CLASS, buildBall); }

// Another holder could keep the button alive longer than the scene; without this, a click would
// then reach a destroyed object.
DemoScene::~DemoScene() { button_->removeListenersOf(this); }

void DemoScene::onButtonClick(rt::MouseEvent&) {
    ++clicks_;
    counter_->setText("Clicks: " + std::to_string(clicks_));
    rt::log("demo: button clicked");
}

}  // namespace app
