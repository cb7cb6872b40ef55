/*
 * Appends each offer to three parallel lists together, so one index fits them all, and empties
 * everything, the filled flag included.
 */
#include "app/ChargeData.h"

void ChargeData::AddOffer(int32_t roomCards, float price, const std::string& title) {
    goldNum_.push_back(roomCards);
    priceNum_.push_back(price);
    titles_.push_back(title);
}

void ChargeData::Clear() {
    filled_ = false;
    priceDictionary_.reset();
    goldNum_.clear();
    priceNum_.clear();
    identifiers_.clear();
    titles_.clear();
}
