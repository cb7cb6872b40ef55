/*
 * Describes the binary layout of each table as data, so that generic code can handle a record
 * without knowing its row type. The macros take offsets and sizes from the row structs,
 * buildSchemas gathers them into one list, and findTableSchema picks an entry from it.
 * terminateTextFields and describeRecord then walk the chosen schema's fields over raw record
 * bytes. Those bytes have to belong to a table of that schema and span its whole recordSize, as
 * neither function is given a length to check.
 */
#include "app/TableCatalog.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "app/DataTableFile.h"
#include "app/TableRows.h"

namespace {

// Takes the file and the record size from Row itself, so that only the field list is written by
// hand. A member missing from that list is neither terminated nor printed.
template <typename Row>
TableSchema schemaOf(const char* rowType, std::vector<TableField> fields) {
    return TableSchema{Row::kFile, rowType, static_cast<uint32_t>(sizeof(Row)), std::move(fields)};
}

// Arrays need no special case, because sizeof covers the whole member: nStartX of
// HandCardPosRecord gets offset 4 and size 20, which count() turns into 5 values.
#define TABLE_INT(Record, member) \
    TableField{#member, TableFieldKind::Int32, offsetof(Record, member), sizeof(Record::member)}
#define TABLE_TEXT(Record, member) \
    TableField{#member, TableFieldKind::Text, offsetof(Record, member), sizeof(Record::member)}

// The row types of the four seats inherit this record and add no data members, so offsets measured
// in the base hold for each of them. The hand, meld and voice lists below rely on the same.
std::vector<TableField> outCardFields() {
    return {TABLE_INT(OutCardPosRecord, nPosX), TABLE_INT(OutCardPosRecord, nPosY)};
}

std::vector<TableField> handCardFields() {
    return {TABLE_INT(HandCardPosRecord, nStartX), TABLE_INT(HandCardPosRecord, nStartY),
            TABLE_INT(HandCardPosRecord, nCardStep), TABLE_INT(HandCardPosRecord, nSendCardGap)};
}

std::vector<TableField> pengCardFields() {
    return {TABLE_INT(PengCardPosRecord, nPosX), TABLE_INT(PengCardPosRecord, nPosY),
            TABLE_INT(PengCardPosRecord, nStepX), TABLE_INT(PengCardPosRecord, nStepY),
            TABLE_INT(PengCardPosRecord, nGangLift)};
}

std::vector<TableField> voiceFields() {
    return {TABLE_INT(VoiceSoundRecord, nReserved), TABLE_TEXT(VoiceSoundRecord, szFileName),
            TABLE_TEXT(VoiceSoundRecord, szFileExt)};
}

// The order here is the order tableSchemas promises to its callers, so a new table has to go in at
// its place in the loading order.
std::vector<TableSchema> buildSchemas() {
    return {
        schemaOf<YongHuXieYiText>("YongHuXieYiText", {TABLE_TEXT(YongHuXieYiText, szText)}),
        schemaOf<LebelMessage>("LebelMessage", {TABLE_TEXT(LebelMessage, szText)}),
        schemaOf<ErrorCode>("ErrorCode", {TABLE_TEXT(ErrorCode, szMessage)}),
        schemaOf<GameNotify>("GameNotify", {TABLE_TEXT(GameNotify, szMessage)}),
        schemaOf<ChatMessage>("ChatMessage", {TABLE_TEXT(ChatMessage, szMessage)}),
        schemaOf<UnderOutCardPos>("UnderOutCardPos", outCardFields()),
        schemaOf<RightOutCardPos>("RightOutCardPos", outCardFields()),
        schemaOf<TopOutCardPos>("TopOutCardPos", outCardFields()),
        schemaOf<LeftOutCardPos>("LeftOutCardPos", outCardFields()),
        schemaOf<UserHandCardPos>("UserHandCardPos", handCardFields()),
        schemaOf<GameEndUserCardPos>("GameEndUserCardPos", handCardFields()),
        schemaOf<UnderPengCardPos>("UnderPengCardPos", pengCardFields()),
        schemaOf<RightPengCardPos>("RightPengCardPos", pengCardFields()),
        schemaOf<TopPengCardPos>("TopPengCardPos", pengCardFields()),
        schemaOf<LeftPengCardPos>("LeftPengCardPos", pengCardFields()),
        schemaOf<SoundEffectCommon>("SoundEffectCommon",
                                    {TABLE_INT(SoundEffectCommon, nKind),
                                     TABLE_TEXT(SoundEffectCommon, szFileName),
                                     TABLE_TEXT(SoundEffectCommon, szFileExt)}),
        schemaOf<SoundEffectM1>("SoundEffectM1", voiceFields()),
        schemaOf<SoundEffectW1>("SoundEffectW1", voiceFields()),
        schemaOf<SoundEffectM2>("SoundEffectM2", voiceFields()),
        schemaOf<SoundEffectW2>("SoundEffectW2", voiceFields()),
        schemaOf<MagicLinks>("MagicLinks", {TABLE_TEXT(MagicLinks, szText)}),
    };
}

#undef TABLE_INT
#undef TABLE_TEXT

std::string stripSuffix(const std::string& text, const std::string& suffix) {
    // The length is compared first, because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return text.substr(0, text.size() - suffix.size());
    }
    return text;
}

}  // namespace

std::string TableSchema::baseName() const {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string name = file.substr(file.find_last_of('/') + 1);
    return stripSuffix(name, ".tbl");
}

const std::vector<TableSchema>& tableSchemas() {
    // Built on the first call and constant afterwards, so the pointers that findTableSchema
    // returns stay valid while the program runs.
    static const std::vector<TableSchema> schemas = buildSchemas();
    return schemas;
}

// Reduces the argument the same way baseName reduces the packaged path, which is why all three
// spellings match. The comparison is case-sensitive.
const TableSchema* findTableSchema(const std::string& name) {
    std::string base = stripSuffix(name.substr(name.find_last_of('/') + 1), ".tbl");
    for (const auto& schema : tableSchemas()) {
        if (schema.baseName() == base) return &schema;
    }
    return nullptr;
}

void terminateTextFields(const TableSchema& schema, uint8_t* record) {
    for (const auto& field : schema.fields) {
        // For ErrorCode, szMessage has offset 4 and size 512, so byte 515 becomes zero and at most
        // 511 bytes of text remain.
        if (field.kind == TableFieldKind::Text && field.size > 0) record[field.offset + field.size - 1] = 0;
    }
}

namespace {

std::string quotedText(const char* text, size_t size) {
    std::string quoted = "\"";
    for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and fall under the
        // control-byte test; unsigned, they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            // An escape takes four characters and a terminator, as in \x1f, so it fits the buffer.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string describeRecord(const TableSchema& schema, const uint8_t* record) {
    // The key is not among the schema's fields, so it is read separately from the first four bytes
    // and printed unsigned.
    std::string line = "key=" + std::to_string(dtbl::readUint32(record));
    for (const auto& field : schema.fields) {
        line += " " + field.name + "=";
        if (field.kind == TableFieldKind::Text) {
            line += quotedText(reinterpret_cast<const char*>(record + field.offset), field.size);
            continue;
        }
        if (field.count() > 1) line += "[";
        for (uint32_t n = 0; n < field.count(); ++n) {
            if (n > 0) line += ",";
            // Values are read as unsigned, and the cast restores the sign: 0xFFFFFFFF prints as
            // -1. Value n of an array lies 4 * n bytes into the field.
            line += std::to_string(static_cast<int32_t>(dtbl::readUint32(record + field.offset + 4 * n)));
        }
        if (field.count() > 1) line += "]";
    }
    return line;
}
