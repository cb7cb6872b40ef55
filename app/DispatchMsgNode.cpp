#include "app/DispatchMsgNode.h"

#include "platform/VoiceKit.h"

DispatchMsgNode* DispatchMsgNode::create() {
    auto* node = new DispatchMsgNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

void DispatchMsgNode::update(float dt) {
    platform::VoiceKit& kit = platform::voiceKit();
    kit.advance(dt);
    kit.dispatchMsg();
}
