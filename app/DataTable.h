#pragma once
// A read-only table of fixed-size records loaded from a packaged "DTBL" file and looked up by
// the record's first uint32. One instance per row type, reached through GetInstance.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/DataTableFile.h"
#include "app/PackagedFile.h"
#include "app/TableCatalog.h"

template <typename T>
class DataTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "records are copied byte for byte");
    static_assert(sizeof(T) >= 4, "every record starts with its key");

public:
    using Records = std::map<uint32_t, std::unique_ptr<T>>;

    // Created empty on first use; destroyed, records and all, when the process exits.
    static DataTable* GetInstance() {
        static DataTable instance;
        return &instance;
    }

    // Reads the packaged file; 0 loaded, -1 unreadable, -2 bad signature, -3 a repeated key.
    // A reload replaces what an earlier load left.
    int Load(const std::string& path) {
        std::vector<uint8_t> bytes;
        if (!readPackagedFile(path, bytes)) {
            records_.clear();
            return dtbl::kUnreadable;
        }
        return LoadFromData(bytes.data(), bytes.size(), path);
    }

    int LoadFromData(const uint8_t* data, size_t size, const std::string& name) {
        records_.clear();
        const TableSchema* schema = findTableSchema(T::kFile);
        return dtbl::parseImage(data, size, sizeof(T), name, [this, schema](uint32_t key, const uint8_t* record) {
            if (records_.count(key) != 0) return false;
            auto copy = std::make_unique<T>();
            std::memcpy(static_cast<void*>(copy.get()), record, sizeof(T));
            // Callers read the texts as C strings: a field without its terminator must not make
            // them run past the record.
            if (schema) terminateTextFields(*schema, reinterpret_cast<uint8_t*>(copy.get()));
            records_.emplace(key, std::move(copy));
            return true;
        });
    }

    // The record with that key, or null.
    const T* FindEntry(uint32_t key) const {
        auto found = records_.find(key);
        return found == records_.end() ? nullptr : found->second.get();
    }

    const Records& GetRecords() const { return records_; }
    size_t GetCount() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    DataTable() = default;

    Records records_;
};
