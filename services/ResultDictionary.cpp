/*
 * Typed reads over the map of variants. Each getter looks the key up through find and then asks
 * the variant for one exact type, so nothing is converted: a number stored as text gives
 * getInteger's fallback.
 */
#include "services/ResultDictionary.h"

const ResultDictionary::Value* ResultDictionary::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string ResultDictionary::getText(const std::string& key, const std::string& fallback) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : fallback;
}

int32_t ResultDictionary::getInteger(const std::string& key, int32_t fallback) const {
    const Value* value = find(key);
    const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

bool ResultDictionary::getBool(const std::string& key, bool fallback) const {
    const Value* value = find(key);
    const auto* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : fallback;
}

// The pointer is borrowed: the entry keeps its reference, so a caller that outlives this
// dictionary or replaces the entry must hold its own.
ResultDictionary* ResultDictionary::getDictionary(const std::string& key) const {
    const Value* value = find(key);
    const auto* nested = value ? std::get_if<engine::RefPtr<ResultDictionary>>(value) : nullptr;
    return nested ? nested->get() : nullptr;
}
