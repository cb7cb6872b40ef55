#pragma once
// The keyed result of one web-service call, as the screens receive it: text keys, and values that
// are texts, integers, booleans or nested dictionaries. Reference-counted; a null dictionary always
// means the call brought no usable data.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Ref.h"

class ResultDictionary : public engine::Ref {
public:
    using Value = std::variant<std::string, int32_t, bool, engine::RefPtr<ResultDictionary>>;

    // With one reference owned by the caller.
    static ResultDictionary* createWithNoAutoRelease() { return new ResultDictionary(); }
    static engine::RefPtr<ResultDictionary> make() { return engine::RefPtr<ResultDictionary>::adopt(new ResultDictionary()); }

    void setText(const std::string& key, std::string value) { entries_[key] = std::move(value); }
    void setInteger(const std::string& key, int32_t value) { entries_[key] = value; }
    void setBool(const std::string& key, bool value) { entries_[key] = value; }
    void setDictionary(const std::string& key, engine::RefPtr<ResultDictionary> value) {
        entries_[key] = std::move(value);
    }

    bool has(const std::string& key) const { return entries_.count(key) != 0; }
    const Value* find(const std::string& key) const;

    // Typed reads; a missing key or a value of another type gives the fallback (null for a
    // dictionary), so a screen never has to guess what the service sent.
    std::string getText(const std::string& key, const std::string& fallback = "") const;
    int32_t getInteger(const std::string& key, int32_t fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    ResultDictionary* getDictionary(const std::string& key) const;

    bool hasText(const std::string& key) const { return holds<std::string>(key); }
    bool hasInteger(const std::string& key) const { return holds<int32_t>(key); }
    bool hasBool(const std::string& key) const { return holds<bool>(key); }

    size_t size() const { return entries_.size(); }
    // In key order.
    const std::map<std::string, Value>& entries() const { return entries_; }

private:
    ResultDictionary() = default;

    template <typename T>
    bool holds(const std::string& key) const {
        const Value* value = find(key);
        return value != nullptr && std::holds_alternative<T>(*value);
    }

    std::map<std::string, Value> entries_;
};

using ResultDictionaryPtr = engine::RefPtr<ResultDictionary>;
