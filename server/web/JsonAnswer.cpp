/*
 * Builds JSON by passing each call straight on to a RapidJSON writer over the object's own buffer.
 * The calls return the object itself, so an answer is one chain that ends in text(); begin and end
 * calls have to pair up for the text to be complete.
 */
#include "server/web/JsonAnswer.h"

namespace server::web {

// A null key writes no name, as the outermost object and array elements need.
void JsonAnswer::key(const char* key) {
    if (key != nullptr) {
        writer_.Key(key);
    }
}

JsonAnswer& JsonAnswer::beginObject(const char* key) {
    this->key(key);
    writer_.StartObject();
    return *this;
}

JsonAnswer& JsonAnswer::endObject() {
    writer_.EndObject();
    return *this;
}

JsonAnswer& JsonAnswer::beginArray(const char* key) {
    this->key(key);
    writer_.StartArray();
    return *this;
}

JsonAnswer& JsonAnswer::endArray() {
    writer_.EndArray();
    return *this;
}

JsonAnswer& JsonAnswer::field(const char* key, int64_t value) {
    this->key(key);
    writer_.Int64(value);
    return *this;
}

JsonAnswer& JsonAnswer::field(const char* key, const std::string& value) {
    this->key(key);
    // The explicit length keeps a text with embedded zero bytes whole.
    writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

JsonAnswer& JsonAnswer::flag(const char* key, bool value) {
    this->key(key);
    writer_.Bool(value);
    return *this;
}

JsonAnswer& JsonAnswer::null(const char* key) {
    this->key(key);
    writer_.Null();
    return *this;
}

std::string successAnswer(const std::string& message) {
    return JsonAnswer().beginObject().field("Retcode", 1).field("Messagee", message).endObject().text();
}

std::string failureAnswer(const std::string& message) {
    return JsonAnswer().beginObject().field("Retcode", 0).field("Messagee", message).endObject().text();
}

}  // namespace server::web
