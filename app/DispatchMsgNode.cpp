/*
 * On each update, passes the frame time to the voice kit first and then has it dispatch its
 * messages.
 */
#include "app/DispatchMsgNode.h"

#include "platform/VoiceKit.h"

DispatchMsgNode* DispatchMsgNode::create() {
    return engine::autoreleasedIfInitialised(new DispatchMsgNode());
}

void DispatchMsgNode::update(float dt) {
    platform::VoiceKit& kit = platform::voiceKit();
    kit.advance(dt);
    kit.dispatchMsg();
}
