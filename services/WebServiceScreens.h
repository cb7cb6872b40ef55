#pragma once
// Where web-service results go besides notifications: the screens that take a result directly
// and the host services a result can start. The screens and the host live in higher layers; each
// implements its interface and registers its live instance here (cleared when it goes away), so a
// result that arrives after its screen has closed finds none and does nothing.
#include <string>
#include <vector>

class ResultDictionary;

// The room-card purchase screen.
class PurchaseScreenReceiver {
public:
    virtual ~PurchaseScreenReceiver() = default;
    // The purchase contacts in the session state have been refreshed.
    virtual void setServiceInfo() = 0;
    // The price list (null when the call failed).
    virtual void OnGetData(ResultDictionary* prices) = 0;
};

// The entry screen.
class EntryScreenReceiver {
public:
    virtual ~EntryScreenReceiver() = default;
    virtual void showLoginAnnouncement(ResultDictionary* announcement) = 0;
};

// Services of the front end and the Java host.
class ServiceHostReceiver {
public:
    virtual ~ServiceHostReceiver() = default;
    // The message box of the prompt dialogs.
    virtual void showMessageBox(const std::string& text) = 0;
    virtual void removeLoadingOverlay() = 0;
    // The host's WeChat payment (JniPayHelper "Pay" with these arguments).
    virtual void startWeChatPay(const std::vector<std::string>& arguments) = 0;
};

class WebServiceScreens {
public:
    static WebServiceScreens& instance();

    void setPurchaseScreen(PurchaseScreenReceiver* screen) { purchase_ = screen; }
    PurchaseScreenReceiver* getPurchaseScreen() const { return purchase_; }
    void setEntryScreen(EntryScreenReceiver* screen) { entry_ = screen; }
    EntryScreenReceiver* getEntryScreen() const { return entry_; }
    void setHost(ServiceHostReceiver* host) { host_ = host; }
    ServiceHostReceiver* getHost() const { return host_; }

private:
    WebServiceScreens() = default;

    PurchaseScreenReceiver* purchase_ = nullptr;
    EntryScreenReceiver* entry_ = nullptr;
    ServiceHostReceiver* host_ = nullptr;
};
