#pragma once
// Lua 5.1 compiled as C++ (lua5.1-c++): include the plain headers, never lua.hpp, so that the
// declarations carry C++ linkage and lua_error unwinds C++ frames.
#include <lua5.1/lauxlib.h>
#include <lua5.1/lua.h>
#include <lua5.1/lualib.h>
