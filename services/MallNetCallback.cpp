#include "services/MallNetCallback.h"

MallNetCallback* MallNetCallback::createWithNoAutoRelease(engine::Ref* target, Handler handler) {
    return new MallNetCallback(target, std::move(handler));
}

void MallNetCallback::processResult(const std::string& text) {
    setUserObject(parser_ != nullptr ? parser_(text) : nullptr);
}

void MallNetCallback::invoke() {
    if (!target_ || !handler_) return;
    // The handler may drop the last outside reference on this callback; keep it alive meanwhile.
    engine::RefPtr<MallNetCallback> self(this);
    handler_(target_.get(), result_.get());
}
