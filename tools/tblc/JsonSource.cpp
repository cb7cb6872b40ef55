/*
 * Reads a JSON array of records through RapidJSON and turns each object into a SourceRow.
 * readJsonSource parses the whole text, refuses members the schema does not know, then looks up
 * the key and the fields by name. fieldOf picks the conversion from the field's kind and count,
 * and uses textOf and numberOf for the single values. The first problem throws, so the caller gets
 * either every row or none.
 */
#include "tools/tblc/JsonSource.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <stdexcept>

namespace tblc {

namespace {

using Json = rapidjson::Value;

// RapidJSON stores numbers written with a fraction or exponent as doubles, so 5.0 and 1e3 are
// refused here, as are values beyond int64. The int32 limit is checked later, in encodeField.
int64_t numberOf(const Json& value, const std::string& what) {
    if (!value.IsInt64()) throw std::runtime_error(what + ": not a whole number");
    return value.GetInt64();
}

std::string textOf(const Json& value, const std::string& what) {
    // The length is passed along so that an escaped zero character does not cut the text short;
    // encodeField can then reject it.
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (!value.IsArray()) throw std::runtime_error(what + ": not a string or an array of strings");
    // Long texts are written as an array of lines.
    std::string text;
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        if (!value[i].IsString()) {
            throw std::runtime_error(what + ": line " + std::to_string(i) + " is not a string");
        }
        // The line feed goes between lines, not after the last: ["a","b"] becomes a, line feed, b.
        // An empty array gives an empty text.
        if (i > 0) text += '\n';
        text.append(value[i].GetString(), value[i].GetStringLength());
    }
    return text;
}

FieldValue fieldOf(const Json& member, const TableField& field, const std::string& what) {
    FieldValue value;
    if (field.kind == TableFieldKind::Text) {
        value.text = textOf(member, what);
    } else if (field.count() == 1) {
        // A field of one value takes a bare number; [5] is refused by numberOf.
        value.numbers.push_back(numberOf(member, what));
    } else {
        // The size must match exactly: missing values are not filled in and extra ones are not
        // ignored.
        if (!member.IsArray() || member.Size() != field.count()) {
            throw std::runtime_error(what + ": needs an array of " + std::to_string(field.count()) + " numbers");
        }
        for (rapidjson::SizeType i = 0; i < member.Size(); ++i) {
            value.numbers.push_back(numberOf(member[i], what + "[" + std::to_string(i) + "]"));
        }
    }
    return value;
}

}  // namespace

std::vector<SourceRow> readJsonSource(const std::string& text, const TableSchema& schema,
                                      const std::string& fileName) {
    rapidjson::Document document;
    // Without this flag RapidJSON would let malformed UTF-8 inside strings through; with it, that
    // is a parse error with a byte offset.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        throw std::runtime_error(fileName + ": at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                                 rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsArray()) {
        throw std::runtime_error(fileName + ": the document must be an array of records");
    }
    std::vector<SourceRow> rows;
    for (rapidjson::SizeType index = 0; index < document.Size(); ++index) {
        // The index counts from zero, so the first record is reported as [0].
        const std::string where = fileName + ":[" + std::to_string(index) + "]";
        const Json& object = document[index];
        if (!object.IsObject()) throw std::runtime_error(where + ": not an object");
        // Unknown members are looked for before missing ones, so a misspelt field name is reported
        // by the name found in the source.
        for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
            const std::string name = member->name.GetString();
            if (name == "key" || (!name.empty() && name[0] == '#')) continue;  // '#...' are comments
            bool known = false;
            for (const auto& field : schema.fields) known = known || field.name == name;
            if (!known) throw std::runtime_error(where + ": unknown member \"" + name + "\"");
        }
        SourceRow row;
        row.where = where;
        auto key = object.FindMember("key");
        if (key == object.MemberEnd()) throw std::runtime_error(where + ": no \"key\"");
        row.key = numberOf(key->value, where + " key");
        // Walks the schema rather than the object, so members may come in any order while
        // row.fields lines up with schema.fields, which buildTableImage relies on when it pairs
        // them by index.
        for (const auto& field : schema.fields) {
            auto member = object.FindMember(field.name.c_str());
            if (member == object.MemberEnd()) throw std::runtime_error(where + ": no \"" + field.name + "\"");
            row.fields.push_back(fieldOf(member->value, field, where + " " + field.name));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tblc
