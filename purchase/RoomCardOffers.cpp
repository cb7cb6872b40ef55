/*
 * Copies a price list into ChargeData as offers, formats them for the buttons and starts the
 * WeChat order for a chosen one. setDetailedData has to run first, since WeChatRecharge accepts
 * only an index below the number of offers held.
 */
#include "purchase/RoomCardOffers.h"

#include <algorithm>
#include <cstdlib>

#include "app/AppData.h"
#include "app/ChargeData.h"
#include "app/DataTable.h"
#include "app/TableRows.h"
#include "services/ResultDictionary.h"

namespace {

constexpr uint32_t kPriceListFailureEntry = 5;

std::string indexed(const char* key, size_t index) { return key + std::to_string(index); }

// A decimal text as the price list writes it; 0 for anything else.
int32_t decimal(const std::string& text) {
    // strtol stops at the first character that is not a digit: "6.00" gives 6, while "abc" leaves
    // end at the start and gives 0.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() ? static_cast<int32_t>(value) : 0;
}

}  // namespace

void setDetailedData(ResultDictionary* prices) {
    ChargeData* offers = ChargeData::GetInstance();
    if (prices == nullptr || offers->GetIsFilled()) return;
    // The count is clamped to the offers shown: 5 becomes 3 and -1 becomes 0.
    const size_t count = static_cast<size_t>(std::clamp(prices->getInteger("PriceCount"), 0, static_cast<int32_t>(kMaxOffers)));
    for (size_t i = 0; i < count; ++i) {
        const std::string cards = indexed("Subject", i);
        const std::string price = indexed("Gold", i);
        const std::string name = indexed("Name", i);
        offers->AddOffer(prices->has(cards) ? decimal(prices->getText(cards)) : 0,
                         prices->has(price) ? static_cast<float>(decimal(prices->getText(price))) : 0.0f,
                         prices->getText(name));
    }
    offers->SetPriceDictionary(prices);
    offers->SetIsFilled(true);
}

std::string offerCardsText(int32_t roomCards) { return std::to_string(roomCards) + " 张"; }

// The cast drops the fraction, so 6.9 is shown as "¥6".
std::string offerPriceText(float priceYuan) { return "¥" + std::to_string(static_cast<int>(priceYuan)); }

bool WeChatRecharge(size_t index) {
    const ChargeData* offers = ChargeData::GetInstance();
    if (index >= offers->GetOfferCount()) return false;
    const int32_t cards = offers->GetGoldNum(index);
    const std::string price = std::to_string(static_cast<int>(offers->GetPriceNum(index)));
    AppData* session = AppData::GetInstance();
    // The session learns the card count before the order is sent; an index out of range returns
    // earlier and leaves it unchanged.
    session->SetChargeAddRoomCard(cards);
    return session->SendWeChatPayRequest(price, std::to_string(cards), kPurchaseKind);
}

std::string priceListFailureText() {
    const GameNotify* entry = DataTable<GameNotify>::GetInstance()->FindEntry(kPriceListFailureEntry);
    return entry != nullptr ? entry->szMessage : std::string();
}
