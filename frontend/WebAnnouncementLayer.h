#pragma once
// The login announcement as a web page, shown in an embedded web view on the notice panel.
#include <string>

#include "frontend/NoticeBox.h"

class WebAnnouncementLayer final : public frontend::NoticeBox {
public:
    static constexpr const char* kName = "WebAnnouncementLayer";

    static WebAnnouncementLayer* create(const std::string& url);
    const std::string& getUrl() const { return url_; }

private:
    WebAnnouncementLayer() = default;
    using frontend::NoticeBox::init;  // kept beside the overload below, not hidden by it
    bool init(const std::string& url);

    std::string url_;
};
