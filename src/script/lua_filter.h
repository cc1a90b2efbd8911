#pragma once
// Lua event filters: the translators between an event's data record and Lua values, one per event
// id, kept in one process-wide table. A filter's signature has one letter per record field:
//   "i" int32_t, "u" uint32_t, "f" float, "d" double, "s" std::string.
// Other letters take no space and push nothing; a filter whose signature has one is refused at
// registration.
//
// How a record is laid out for its signature, and how a record type is checked against it:
// script/event_definitions.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/event_definitions.h"

struct lua_State;

namespace Zem {

class ILuaEventFilter {
public:
    // Pushes the record's fields; returns the number of values pushed.
    virtual int pushArguments(lua_State* L, int32_t eventId, void* data) = 0;
    // Builds a record from the arguments of the current call: field k from argument k + 2
    // (argument 1 is the event id). Raises Lua's argument error on a missing or wrong argument.
    virtual void* createData(lua_State* L, int32_t eventId) = 0;
    // Destroys a record made by createData.
    virtual void releaseData(void* data) = 0;

protected:
    ~ILuaEventFilter() = default;
};

// The filter driven by a signature string. Library filters are static objects; the filters of
// long-lived owners are members of them. A filter leaves the table when it is destroyed.
class SimpleLuaEventFilter : public ILuaEventFilter {
public:
    SimpleLuaEventFilter() = default;
    // The signature must outlive the filter (a string literal).
    SimpleLuaEventFilter(int32_t eventId, const char* signature);
    ~SimpleLuaEventFilter();
    SimpleLuaEventFilter(const SimpleLuaEventFilter&) = delete;
    SimpleLuaEventFilter& operator=(const SimpleLuaEventFilter&) = delete;

    // True when registered already or now; false when another filter holds the id (it stays) or
    // the signature has a letter that is not a field type (logged).
    bool registerFilter();
    // When not yet registered: takes the id and signature, then registers. Once registered it
    // changes nothing and gives true.
    bool configureAndRegister(int32_t eventId, const char* signature);
    void unregisterFilter();

    int pushArguments(lua_State* L, int32_t eventId, void* data) override;
    void* createData(lua_State* L, int32_t eventId) override;
    void releaseData(void* data) override;

    bool registered() const { return registered_ != 0; }
    int32_t eventId() const { return eventId_; }
    const char* signature() const { return signature_; }
    uint32_t dataSize() const { return dataSize_; }

private:
    friend void clearLuaEventFilters();
    void destroyFields(char* record, size_t fieldCount);

    uint8_t registered_ = 0;
    int32_t eventId_ = 0;
    const char* signature_ = "";
    uint32_t dataSize_ = 0;
};

// The filter of the id, or none.
ILuaEventFilter* findFilter(int32_t eventId);
// Empties the table (start-up and shutdown); the filters it held count as unregistered again.
void clearLuaEventFilters();

// Sets the constant of every row named by this library (EVENT_TYPE_… = id) in its table.
void setLuaEventConstants(lua_State* L, const char* library, const EventRow* rows, size_t count);
template <size_t N>
void setLuaEventConstants(lua_State* L, const char* library, const EventRow (&rows)[N]) {
    setLuaEventConstants(L, library, rows, N);
}

// Sends an event built from the Lua arguments of the current call (argument 1 the id, then the
// fields), as core.sendEvent does; raises "ERROR: Unable to send event %d. Unknown type!" for an
// id without filter. The record is released after delivery, also when delivery raises an error.
int sendLuaEvent(lua_State* L);

}  // namespace Zem
