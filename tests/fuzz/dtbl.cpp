// Loads arbitrary bytes as data tables of three record sizes, then reads every text the way the
// client does (as C strings), so that a missing terminator or a read past a record shows up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <cstring>

#include "app/DataTable.h"
#include "app/TableCatalog.h"
#include "app/TableRows.h"
#include "engine/core/Log.h"

namespace {

template <typename Row>
size_t loadAndRead(const uint8_t* data, size_t size) {
    auto* table = DataTable<Row>::GetInstance();
    const int result = table->LoadFromData(data, size, "fuzz");
    if (result != 0 && result != -2 && result != -3) __builtin_trap();
    size_t total = 0;
    for (const auto& entry : table->GetRecords()) {
        if (entry.first != entry.second->dwKey) __builtin_trap();
        total += std::strlen(reinterpret_cast<const char*>(entry.second.get()) + 4);
    }
    table->Clear();
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    volatile size_t sink = 0;
    sink = sink + loadAndRead<ErrorCode>(data, size);
    sink = sink + loadAndRead<SoundEffectCommon>(data, size);
    sink = sink + loadAndRead<MagicLinks>(data, size);
    // The table printer walks the same image with the catalogue's layout.
    const TableSchema* schema = findTableSchema("SoundEffectCommon_c");
    dtbl::parseImage(data, size, schema->recordSize, "fuzz", [&](uint32_t, const uint8_t* record) {
        sink = sink + describeRecord(*schema, record).size();
        return true;
    });
    return 0;
}
