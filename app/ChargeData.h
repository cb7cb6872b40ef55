#pragma once
// The room-card offers of the purchase screen, filled once per process from the first price
// list. The lists are indexed alike; an index past the end gives 0 or an empty text.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Singleton.h"
#include "engine/core/Ref.h"

class ChargeData : public Singleton<ChargeData> {
public:
    ChargeData() = default;

    bool GetIsFilled() const { return filled_; }
    void SetIsFilled(bool filled) { filled_ = filled; }

    // The price-list dictionary the offers came from (retained while held).
    engine::Ref* GetPriceDictionary() const { return priceDictionary_.get(); }
    void SetPriceDictionary(engine::Ref* dictionary) { priceDictionary_ = dictionary; }

    // One offer: room cards, price in yuan and title. Product identifiers are never filled.
    void AddOffer(int32_t roomCards, float price, const std::string& title);
    size_t GetOfferCount() const { return goldNum_.size(); }
    void Clear();

    int32_t GetGoldNum(size_t index) const { return index < goldNum_.size() ? goldNum_[index] : 0; }
    float GetPriceNum(size_t index) const { return index < priceNum_.size() ? priceNum_[index] : 0.0f; }
    std::string GetIndentifier(size_t index) const {
        return index < identifiers_.size() ? identifiers_[index] : std::string();
    }
    std::string GetTitleName(size_t index) const {
        return index < titles_.size() ? titles_[index] : std::string();
    }

private:
    bool filled_ = false;
    engine::RefPtr<engine::Ref> priceDictionary_;
    std::vector<int32_t> goldNum_;
    std::vector<float> priceNum_;
    std::vector<std::string> identifiers_;
    std::vector<std::string> titles_;
};
