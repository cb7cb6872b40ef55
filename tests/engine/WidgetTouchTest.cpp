// Touch sequences on widgets: what reaches the handlers, press looks, swallowing, check boxes,
// and lists that scroll under the finger and are emptied and filled again.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "tests/engine/WidgetTestSupport.h"

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::Widget;
using Touch = Widget::TouchEventType;
using Phase = engine::EventTouch::EventCode;

// Turns an event into a word, so that a whole sequence can be compared as a list of strings and a
// failure prints readably.
std::string name(Touch t) {
    switch (t) {
        case Touch::BEGAN: return "began";
        case Touch::MOVED: return "moved";
        case Touch::ENDED: return "ended";
        case Touch::CANCELED: return "cancelled";
    }
    // Reached just for a value outside the four enumerators.
    return "?";
}

// Gives each test the button pictures and one shared event log. Touch and click handlers write to
// the same log, so a comparison checks their relative order as well as their number.
class WidgetTouch : public widgettest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The base set-up must come first, since it points the resource root at the temporary
        // directory these pictures are written to.
        picture("btn.png", 100, 60);
        picture("btn_on.png", 100, 60, 0xFF40A040u);
        picture("btn_off.png", 100, 60, 0xFF404040u);
    }

    // A button of 100 x 60 centred on (640, 360): it spans x 590..690, y 330..390.
    Button* button(const std::string& pressed = "") {
        Button* b = Button::create("btn.png", pressed, "btn_off.png");
        b->setPosition(640, 360);
        // The handlers capture the fixture and write to its log, so a button made here reports to
        // the same list as any other made by this method.
        b->addTouchEventListener([this](engine::Ref*, Touch t) { events.push_back(name(t)); });
        b->addClickEventListener([this](engine::Ref*) { events.push_back("click"); });
        // The extra parent lets a test hide the button through its parent without hiding the whole
        // scene.
        engine::Node* holder = engine::Node::create();
        holder->addChild(b);
        scene->addChild(holder);
        return b;
    }

    std::vector<std::string> events;
};

TEST_F(WidgetTouch, SequencesReachTheHandler) {
    struct Step {
        Phase phase;
        float x, y;
    };
    // One finger's path and the exact log it must leave. A click follows "ended" and is absent
    // after "cancelled"; a press that starts outside leaves nothing, even when it later slides
    // onto the button.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap inside", {{Phase::BEGAN, 640, 360}, {Phase::ENDED, 640, 360}}, {"began", "ended", "click"}},
        {"press on the edge", {{Phase::BEGAN, 590, 330}, {Phase::ENDED, 590, 330}}, {"began", "ended", "click"}},
        {"slide off and release", {{Phase::BEGAN, 640, 360}, {Phase::MOVED, 800, 360}, {Phase::ENDED, 800, 360}},
         {"began", "moved", "cancelled"}},
        {"slide off and back", {{Phase::BEGAN, 640, 360}, {Phase::MOVED, 800, 360}, {Phase::MOVED, 650, 370}, {Phase::ENDED, 650, 370}},
         {"began", "moved", "moved", "ended", "click"}},
        {"press outside", {{Phase::BEGAN, 500, 360}, {Phase::MOVED, 640, 360}, {Phase::ENDED, 640, 360}}, {}},
        {"cancelled by the system", {{Phase::BEGAN, 640, 360}, {Phase::CANCELLED, 640, 360}}, {"began", "cancelled"}},
    };
    // One button serves all the cases, so each sequence must also leave it ready for the next
    // press.
    Button* b = button();
    for (const auto& c : cases) {
        events.clear();
        for (const auto& s : c.steps) touch(s.phase, s.x, s.y);
        EXPECT_EQ(events, c.expected) << c.what;
        // However the touch ended, the pressed state must be gone.
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

TEST_F(WidgetTouch, UnusableButtonsTakeNoTouch) {
    struct Case {
        const char* what;
        // Makes the button unusable once it is in the scene, so the parent can be changed too.
        std::function<void(Button*)> spoil;
    } cases[] = {
        {"disabled", [](Button* b) { b->setEnabled(false); }},
        {"touch off", [](Button* b) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b) { b->setVisible(false); }},
        {"hidden parent", [](Button* b) { b->getParent()->setVisible(false); }},
    };
    for (const auto& c : cases) {
        // The button of the previous case goes first; otherwise two would lie under the same tap.
        scene->removeAllChildren();
        Button* b = button();
        c.spoil(b);
        events.clear();
        tap(640, 360);
        EXPECT_TRUE(events.empty()) << c.what;
    }
}

TEST_F(WidgetTouch, PressShowsThePressedLookAndZooms) {
    // Without a pressed picture the normal one zooms at once by the zoom scale.
    Button* plain = button();
    // The scale while pressed is 1 plus the zoom scale: 1 - 0.1 = 0.9. No frame is stepped before
    // the check, because without a pressed picture the change is immediate.
    plain->setZoomScale(-0.1f);
    touch(Phase::BEGAN, 640, 360);
    EXPECT_FLOAT_EQ(plain->getRendererScale(), 0.9f);
    touch(Phase::MOVED, 900, 360);  // sliding off restores the look
    EXPECT_FLOAT_EQ(plain->getRendererScale(), 1.0f);
    // Ends the touch before the button is removed, so the next BEGAN with the same id starts
    // afresh.
    touch(Phase::ENDED, 900, 360);
    scene->removeAllChildren();

    // With a pressed picture and the press action on, the pressed picture grows over 0.05 s.
    Button* pressed = button("btn_on.png");
    pressed->setPressedActionEnabled(true);
    touch(Phase::BEGAN, 640, 360);
    EXPECT_EQ(pressed->getShownRenderer()->getChildrenCount(), 0u);
    // A step of 0.1 s is twice the length of the action, so the zoom has finished and the scale
    // can be compared with its end value.
    director()->step(0.1);
    EXPECT_NEAR(pressed->getRendererScale(), 1.1f, 1e-4);
    // Releasing runs the zoom back, which again takes time and needs a step.
    touch(Phase::ENDED, 640, 360);
    director()->step(0.1);
    EXPECT_NEAR(pressed->getRendererScale(), 1.0f, 1e-4);
}

// Brightness chooses the picture, while being enabled decides whether touches are taken. Clearing
// brightness leaves the button usable, but disabling it clears brightness too.
TEST_F(WidgetTouch, EnabledAndBrightChooseThePicture) {
    Button* b = button("btn_on.png");
    // The renderer pointers serve as identities of the pictures: later checks ask whether the same
    // node is shown again.
    engine::Node* normal = b->getShownRenderer();
    b->setBright(false);
    engine::Node* disabled = b->getShownRenderer();
    EXPECT_NE(normal, disabled);
    tap(640, 360);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click"}));  // not bright, still enabled
    b->setBright(true);
    EXPECT_EQ(b->getShownRenderer(), normal);
    b->setEnabled(false);
    EXPECT_FALSE(b->isBright());
    EXPECT_EQ(b->getShownRenderer(), disabled);
}

TEST_F(WidgetTouch, SwallowingHidesTheTouchFromWidgetsBehind) {
    for (bool swallow : {true, false}) {
        scene->removeAllChildren();
        Button* back = button();
        Button* front = Button::create("btn.png");
        // The front button spans x 610..710 and the back one 590..690, so the tap at x 650 lies
        // inside both.
        front->setPosition(660, 360);
        front->setSwallowTouches(swallow);
        std::vector<std::string> frontEvents;
        front->addTouchEventListener([&](engine::Ref*, Touch t) { frontEvents.push_back(name(t)); });
        // Added after the back button's parent, so it lies in front and is offered the touch
        // first.
        scene->addChild(front);
        events.clear();
        tap(650, 360);
        EXPECT_EQ(frontEvents, (std::vector<std::string>{"began", "ended"})) << swallow;
        // The shared log belongs to the back button, so it stays empty exactly when the front one
        // swallows.
        EXPECT_EQ(events.empty(), swallow) << swallow;
        (void)back;
    }
}

// The box reports through two channels into one log, which shows that the selection event follows
// "ended". A press that slides off is cancelled and leaves the selection alone.
TEST_F(WidgetTouch, CheckBoxFlipsOnATapReleasedInside) {
    picture("off.png", 40, 40);
    picture("on.png", 40, 40, 0xFFFF0000u);
    CheckBox* box = CheckBox::create("off.png", "on.png");
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<std::string> log;
    box->addTouchEventListener([&](engine::Ref*, Touch t) { log.push_back(name(t)); });
    box->addEventListener([&](engine::Ref*, CheckBox::EventType e) {
        log.push_back(e == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    tap(100, 100);
    EXPECT_TRUE(box->isSelected());
    tap(100, 100);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended", "selected", "began", "ended", "unselected"}));
    log.clear();
    touch(Phase::BEGAN, 100, 100);
    touch(Phase::MOVED, 300, 100);
    touch(Phase::ENDED, 300, 100);
    EXPECT_FALSE(box->isSelected());
    // The log compared next was cleared before the slide, so an event sent by this call would show
    // up as a fourth entry.
    box->setSelected(true);  // silent
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "cancelled"}));
}

TEST_F(WidgetTouch, ListStacksItemsAndScrollsUnderTheFinger) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(engine::Size(200, 300));
    list->setPosition(100, 100);  // spans y 100..400 in the scene
    list->setItemsMargin(10);
    scene->addChild(list);
    std::vector<Button*> rows;
    for (int i = 0; i < 5; ++i) {
        Button* row = Button::create("btn.png");  // 100 x 60
        row->setName("row" + std::to_string(i));
        list->pushBackCustomItem(row);
        rows.push_back(row);
    }
    // 5 x 60 + 4 x 10 = 340 long; the first row's top touches the top of the view.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 340);
    // The view's top is at 100 + 300 = 400. The second row starts one row and one margin lower, at
    // 400 - 60 - 10 = 330, and a row 100 wide is centred in the 200 wide list at x 200.
    EXPECT_NEAR(rows[0]->getWorldBoundingBox().getMaxY(), 400, 1e-3);
    EXPECT_NEAR(rows[1]->getWorldBoundingBox().getMaxY(), 330, 1e-3);
    EXPECT_NEAR(rows[0]->getWorldBoundingBox().getMidX(), 200, 1e-3);
    // The last row reaches below the view: a tap there is clipped away.
    std::vector<std::string> lastEvents;
    rows[4]->addTouchEventListener([&](engine::Ref*, Touch t) { lastEvents.push_back(name(t)); });
    // The fifth row spans y 60..120, as its top is at 400 - 4 x 70. The tap at 95 hits the row's
    // own box but lies below the view's lower edge at 100.
    tap(200, 95);
    EXPECT_TRUE(lastEvents.empty());
    // Dragging on the first row scrolls up by the drag and cancels the row's press.
    std::vector<std::string> firstEvents;
    rows[0]->addTouchEventListener([&](engine::Ref*, Touch t) { firstEvents.push_back(name(t)); });
    // The finger travels 50 points, but the content is just 340 - 300 = 40 longer than the view,
    // so the first row's top stops at 440.
    touch(Phase::BEGAN, 200, 370);
    touch(Phase::MOVED, 200, 380);
    touch(Phase::MOVED, 200, 420);
    touch(Phase::ENDED, 200, 420);
    // The row sees both moves, yet its press ends as cancelled, so a drag does not count as a tap
    // on the row.
    EXPECT_EQ(firstEvents, (std::vector<std::string>{"began", "moved", "moved", "cancelled"}));
    // It cannot scroll past the end: 40 points of overflow.
    EXPECT_NEAR(rows[0]->getWorldBoundingBox().getMaxY(), 440, 1e-3);
    // A second upward drag from the end position must change nothing.
    touch(Phase::BEGAN, 200, 200);
    touch(Phase::MOVED, 200, 400);
    touch(Phase::ENDED, 200, 400);
    EXPECT_NEAR(rows[0]->getWorldBoundingBox().getMaxY(), 440, 1e-3);
    // Removing a row closes the gap.
    list->removeItem(1);
    EXPECT_EQ(list->getItems().size(), 4u);
    // The third row moves up from index 2 to 1.
    EXPECT_EQ(list->getIndex(rows[2]), 1);
}

TEST_F(WidgetTouch, AListEmptiedAndFilledAgainKeepsItsContainerAndTakesTapsOnTheNewRows) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(engine::Size(200, 300));
    list->setPosition(100, 100);  // spans y 100..400 in the scene
    list->setItemsMargin(10);
    scene->addChild(list);
    engine::ui::Layout* container = list->getInnerContainer();
    // Counted before any row is added, so that emptying the list can be checked against exactly
    // the children the container had by itself.
    const size_t ownChildren = container->getChildrenCount();
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(Button::create("btn.png"));
    // What a list of matches does when its tab changes: every row goes, new ones come.
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(container->getChildrenCount(), ownChildren) << "the container's own renderers stay";
    // Works on the container right after emptying, when a removal that took too much would show.
    container->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    std::vector<Button*> rows;
    for (int i = 0; i < 2; ++i) {
        rows.push_back(Button::create("btn.png"));
        // The index is captured by value, so each row keeps its own number after the loop has
        // moved on.
        rows.back()->addClickEventListener([this, i](engine::Ref*) { events.push_back("row" + std::to_string(i)); });
        list->pushBackCustomItem(rows.back());
    }
    // Lets a frame pass before positions are read and the tap is sent.
    director()->stepFrames(1);
    // The container is never shorter than the view: the content needs 130, the view gives 300.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 300);  // 2 x 60 + 10 fills less than the view
    EXPECT_NEAR(rows[1]->getWorldBoundingBox().getMaxY(), 330, 1e-3);
    // The second row spans y 270..330, so this is its middle.
    tap(200, 300);
    EXPECT_EQ(events, std::vector<std::string>{"row1"});
}

// The widget is taken out of the tree inside its own touch handler, and the release then arrives
// for a widget that has left. The button pointer is not used after the press, since the removal
// may have freed it; the check goes through the parent that is still in the scene.
TEST_F(WidgetTouch, HandlerMayRemoveTheWidget) {
    Button* b = button();
    b->addTouchEventListener([](engine::Ref* sender, Touch t) {
        if (t == Touch::BEGAN) static_cast<Widget*>(sender)->removeFromParent();
    });
    touch(Phase::BEGAN, 640, 360);
    touch(Phase::ENDED, 640, 360);
    director()->stepFrames(2);
    EXPECT_EQ(scene->getChildren().front()->getChildrenCount(), 0u);
}

}  // namespace
