/*
 * Converts event records to Lua values and back, driven by a signature string that names each
 * field's type. Registration puts a filter into a process-wide table keyed by event id, and
 * sending looks it up there, so a filter has to be registered before Lua can send its event. On
 * that path the call's arguments become a heap record, the record goes to sendEvent, and a guard
 * hands it back to the same filter for release. Pushing, building and destroying all walk the
 * signature with forEachField, which keeps their offsets in agreement.
 */
#include "script/lua_filter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "base/log.h"
#include "script/event_manager.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

// Never destroyed: static filters leave it from their destructors at exit.
std::map<int32_t, SimpleLuaEventFilter*>& filterTable() {
    // Created on first use, so a static filter in another source file can register before this
    // file's own statics are set up.
    static auto* table = new std::map<int32_t, SimpleLuaEventFilter*>();
    return *table;
}

template <typename T>
T readField(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void writeField(char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// The low 32 bits of the number truncated to an integer; defined for every number (a cast of a
// number outside the 64-bit range would not be).
uint32_t lowBits(double number) {
    if (std::isnan(number)) return 0;
    double low = std::fmod(std::trunc(number), 4294967296.0);
    // fmod keeps the sign of its first operand: -1 stays -1 here and becomes 4294967295.
    if (low < 0) low += 4294967296.0;
    return static_cast<uint32_t>(low);
}

}  // namespace

// dataSize_ is computed from signature_, so signature_ must stay declared before it in the class.
SimpleLuaEventFilter::SimpleLuaEventFilter(int32_t eventId, const char* signature)
    : eventId_(eventId),
      signature_(signature ? signature : ""),
      dataSize_(static_cast<uint32_t>(luaRecordSize(signature_))) {}

SimpleLuaEventFilter::~SimpleLuaEventFilter() { unregisterFilter(); }

bool SimpleLuaEventFilter::registerFilter() {
    if (registered_) return true;
    for (const char* letter = signature_; *letter; ++letter) {
        if (LuaRecordLayout::sizeOf(*letter) != 0) continue;
        logFormat("Error: Event filter %d refused: '%c' in its signature \"%s\" is not a field type",
                  static_cast<int>(eventId_), *letter, signature_);
        return false;
    }
    auto& table = filterTable();
    if (table.count(eventId_)) return false;
    table[eventId_] = this;
    registered_ = 1;
    return true;
}

bool SimpleLuaEventFilter::configureAndRegister(int32_t eventId, const char* signature) {
    // The id must not change while registered, because unregisterFilter finds the table entry by
    // eventId_.
    if (registered_) return true;
    eventId_ = eventId;
    signature_ = signature ? signature : "";
    dataSize_ = static_cast<uint32_t>(luaRecordSize(signature_));
    return registerFilter();
}

void SimpleLuaEventFilter::unregisterFilter() {
    if (!registered_) return;
    auto& table = filterTable();
    auto found = table.find(eventId_);
    if (found != table.end() && found->second == this) table.erase(found);
    registered_ = 0;
}

int SimpleLuaEventFilter::pushArguments(lua_State* L, int32_t, void* data) {
    const char* record = static_cast<const char*>(data);
    int pushed = 0;
    LuaRecordLayout::forEachField(signature_, [&](char letter, size_t offset, size_t) {
        const char* at = record + offset;
        switch (letter) {
        case 'i': lua_pushinteger(L, readField<int32_t>(at)); break;
        // Pushed as a number because lua_Integer is signed and may have only 32 bits, too few for
        // values above 2147483647.
        case 'u': lua_pushnumber(L, readField<uint32_t>(at)); break;
        case 'f': lua_pushnumber(L, readField<float>(at)); break;
        case 'd': lua_pushnumber(L, readField<double>(at)); break;
        case 's': LuaArgs::pushString(L, *reinterpret_cast<const std::string*>(at)); break;
        }
        ++pushed;
        return true;
    });
    return pushed;
}

void* SimpleLuaEventFilter::createData(lua_State* L, int32_t) {
    // Always a real allocation, so that an empty record is not mistaken for a failure.
    char* record = static_cast<char*>(std::malloc(dataSize_ ? dataSize_ : 1));
    if (!record) return nullptr;
    size_t fields = 0;  // fields constructed so far, destroyed again if an argument is rejected
    try {
        LuaRecordLayout::forEachField(signature_, [&](char letter, size_t offset, size_t position) {
            char* at = record + offset;
            const int argument = static_cast<int>(position) + 2;
            switch (letter) {
            case 'i': writeField(at, LuaArgs::checkInt(L, argument)); break;
            case 'u': writeField(at, lowBits(LuaArgs::checkNumber(L, argument))); break;
            case 'f': writeField(at, LuaArgs::checkFloat(L, argument)); break;
            case 'd': writeField(at, LuaArgs::checkNumber(L, argument)); break;
            case 's': new (at) std::string(LuaArgs::checkString(L, argument)); break;
            }
            // Counted only after the field is complete. With signature "sis" and a bad last
            // argument, fields is 2, so the first string is destroyed and the unbuilt third is
            // left alone.
            ++fields;
            return true;
        });
    } catch (...) {
        destroyFields(record, fields);
        std::free(record);
        throw;
    }
    return record;
}

void SimpleLuaEventFilter::releaseData(void* data) {
    if (!data) return;
    // The whole record was built, so the count is set too high to stop the walk before the
    // signature ends.
    destroyFields(static_cast<char*>(data), SIZE_MAX);
    std::free(data);
}

void SimpleLuaEventFilter::destroyFields(char* record, size_t fieldCount) {
    // The count is lowered after a field is handled, so zero would otherwise destroy the first
    // field and wrap around.
    if (fieldCount == 0) return;
    LuaRecordLayout::forEachField(signature_, [&](char letter, size_t offset, size_t) {
        if (letter == 's') {
            using String = std::string;
            reinterpret_cast<String*>(record + offset)->~String();
        }
        return --fieldCount > 0;
    });
}

ILuaEventFilter* findFilter(int32_t eventId) {
    auto& table = filterTable();
    auto found = table.find(eventId);
    return found == table.end() ? nullptr : found->second;
}

void clearLuaEventFilters() {
    auto& table = filterTable();
    // A flag left set would make a later registerFilter return true without putting the filter
    // back into the table.
    for (auto& entry : table) entry.second->registered_ = 0;
    table.clear();
}

void setLuaEventConstants(lua_State* L, const char* library, const EventRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // setLuaInteger does nothing when the library table does not exist, so the table has to be
        // made first.
        if (rows[i].library && sameText(rows[i].library, library)) setLuaInteger(L, rows[i].name, rows[i].id, library);
    }
}

namespace {
// Releases the record however delivery ends.
struct RecordGuard {
    ILuaEventFilter* filter;
    void* data;
    ~RecordGuard() { filter->releaseData(data); }
};
}  // namespace

int sendLuaEvent(lua_State* L) {
    const int32_t eventId = LuaArgs::checkInt(L, 1);
    ILuaEventFilter* filter = findFilter(eventId);
    if (!filter) return luaL_error(L, "ERROR: Unable to send event %d. Unknown type!", static_cast<int>(eventId));
    void* data = filter->createData(L, eventId);
    if (!data)
        return luaL_error(L, "ERROR: Unable to send event %d. Failed to create data!", static_cast<int>(eventId));
    RecordGuard guard{filter, data};
    // The record is freed when this function returns, so a receiver must not keep the pointer.
    sendEvent(eventId, data);
    return 0;
}

}  // namespace Zem
