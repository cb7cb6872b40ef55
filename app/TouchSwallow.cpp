/*
 * Registers a one-by-one touch listener on the node; its onTouchBegan returns true to claim the
 * touch, which swallowing then withholds from the listeners after it.
 */
#include "app/TouchSwallow.h"

#include "engine/scene/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace screens {

void swallowAllTouches(engine::Node* node) {
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, node);
}

}  // namespace screens
