#pragma once
// A text carried as an event payload.
#include <string>

#include "engine/core/Ref.h"

class StringObject final : public engine::Ref {
public:
    // Autoreleased: a listener that keeps the text retains it.
    static StringObject* create(std::string text) {
        auto* object = new StringObject(std::move(text));
        object->autorelease();
        return object;
    }
    const std::string& getString() const { return text_; }

private:
    explicit StringObject(std::string text) : text_(std::move(text)) {}
    std::string text_;
};
