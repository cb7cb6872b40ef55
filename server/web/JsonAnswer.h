#pragma once
// JSON texts of the service's answers, written with RapidJSON. Members are written in the order
// they are added; integers are JSON numbers, flags JSON booleans, texts JSON strings.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

namespace server::web {

class JsonAnswer {
public:
    JsonAnswer() : writer_(buffer_) {}

    JsonAnswer& beginObject(const char* key = nullptr);
    JsonAnswer& endObject();
    JsonAnswer& beginArray(const char* key);
    JsonAnswer& endArray();
    JsonAnswer& field(const char* key, int64_t value);
    JsonAnswer& field(const char* key, int value) { return field(key, static_cast<int64_t>(value)); }
    JsonAnswer& field(const char* key, const std::string& value);
    JsonAnswer& field(const char* key, const char* value) { return field(key, std::string(value)); }
    JsonAnswer& flag(const char* key, bool value);
    JsonAnswer& null(const char* key);

    std::string text() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

private:
    void key(const char* key);

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// {"Retcode":1,"Messagee":text} and {"Retcode":0,"Messagee":text}, the service's plain answers.
std::string successAnswer(const std::string& message);
std::string failureAnswer(const std::string& message);

}  // namespace server::web
