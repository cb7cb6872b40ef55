#pragma once
// The room-card offers of the purchase screen and the WeChat purchase of one of them. The offers
// come from the first price list of the process (`ChargeData`, filled once); a purchase tells
// the session how many cards it adds and asks the web service for a WeChat order, which the
// Java host then pays ("Pay" ["2", "1", prepay id]). Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

class ResultDictionary;

// At most this many offers are shown.
constexpr size_t kMaxOffers = 3;
// The kind every purchase is made for.
constexpr const char* kPurchaseKind = "1301";

// Fills the offers from a price list ("PriceCount", "Subject%d", "Gold%d", "Name%d") unless
// they are held already; keeps the dictionary with them.
void setDetailedData(ResultDictionary* prices);

// "10 张" and "¥6" as an offer button shows them.
std::string offerCardsText(int32_t roomCards);
std::string offerPriceText(float priceYuan);

// Buys offer `index` with WeChat: the cards a completed purchase adds, then "Weinxinpay" with
// the price and the cards as whole numbers. False when there is no such offer or no web service.
bool WeChatRecharge(size_t index);

// What the user is told when the price list did not come: entry 5 of the notification table
// (empty without it).
std::string priceListFailureText();
