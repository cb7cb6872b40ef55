#include "tools/tblc/JsonSource.h"

#include <stdexcept>

#include "tools/tblc/JsonValue.h"

namespace tblc {

namespace {

int64_t numberOf(const JsonValue& value, const std::string& what) {
    if (value.kind != JsonValue::Kind::Number || !value.integral) throw std::runtime_error(what + ": not a whole number");
    return value.integer;
}

std::string textOf(const JsonValue& value, const std::string& what) {
    if (value.kind == JsonValue::Kind::String) return value.text;
    if (value.kind != JsonValue::Kind::Array) throw std::runtime_error(what + ": not a string or an array of strings");
    std::string text;
    for (size_t i = 0; i < value.items.size(); ++i) {
        if (value.items[i].kind != JsonValue::Kind::String) {
            throw std::runtime_error(what + ": line " + std::to_string(i) + " is not a string");
        }
        if (i > 0) text += '\n';
        text += value.items[i].text;
    }
    return text;
}

FieldValue fieldOf(const JsonValue& member, const TableField& field, const std::string& what) {
    FieldValue value;
    if (field.kind == TableFieldKind::Text) {
        value.text = textOf(member, what);
    } else if (field.count() == 1) {
        value.numbers.push_back(numberOf(member, what));
    } else {
        if (member.kind != JsonValue::Kind::Array || member.items.size() != field.count()) {
            throw std::runtime_error(what + ": needs an array of " + std::to_string(field.count()) + " numbers");
        }
        for (size_t i = 0; i < member.items.size(); ++i) {
            value.numbers.push_back(numberOf(member.items[i], what + "[" + std::to_string(i) + "]"));
        }
    }
    return value;
}

}  // namespace

std::vector<SourceRow> readJsonSource(const std::string& text, const TableSchema& schema,
                                      const std::string& fileName) {
    JsonValue document;
    try {
        document = parseJson(text);
    } catch (const std::exception& error) {
        throw std::runtime_error(fileName + ": " + error.what());
    }
    if (document.kind != JsonValue::Kind::Array) {
        throw std::runtime_error(fileName + ": the document must be an array of records");
    }
    std::vector<SourceRow> rows;
    for (size_t index = 0; index < document.items.size(); ++index) {
        const std::string where = fileName + ":[" + std::to_string(index) + "]";
        const JsonValue& object = document.items[index];
        if (object.kind != JsonValue::Kind::Object) throw std::runtime_error(where + ": not an object");
        for (const auto& member : object.members) {
            const std::string& name = member.first;
            if (name == "key" || (!name.empty() && name[0] == '#')) continue;
            bool known = false;
            for (const auto& field : schema.fields) known = known || field.name == name;
            if (!known) throw std::runtime_error(where + ": unknown member \"" + name + "\"");
        }
        SourceRow row;
        row.where = where;
        const JsonValue* key = object.member("key");
        if (key == nullptr) throw std::runtime_error(where + ": no \"key\"");
        row.key = numberOf(*key, where + " key");
        for (const auto& field : schema.fields) {
            const JsonValue* member = object.member(field.name);
            if (member == nullptr) throw std::runtime_error(where + ": no \"" + field.name + "\"");
            row.fields.push_back(fieldOf(*member, field, where + " " + field.name));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tblc
