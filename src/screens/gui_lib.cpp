/*
 * Exposes the GUI layer to Lua as the "gui" library. A binding reads its arguments from the Lua
 * stack, passes them to the element functions, the bound Layer or its ScreenManager, then pushes
 * the results and returns their count. The state shared between calls lives in those three places;
 * nothing in the bindings is kept from one call to the next. The layer a script acts for travels
 * as an upvalue, so scripts don't name their own layer. The descriptor at the end ties together
 * the library name, the function table and a setup step that adds constants to the same Lua table.
 */
#include "screens/gui_lib.h"

#include "screens/gui_elements.h"
#include "screens/layer.h"
#include "screens/screen_events.h"
#include "screens/screen_manager.h"
#include "screens/screen_metrics.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

using namespace LuaArgs;

// The layer belongs to the running closure and is not a script argument, so one C function can
// serve several layers. setup receives the same pointer as its upvalue parameter, and both read it
// as a Layer, so the type used at registration has to match.
Layer* self(lua_State* L) { return upvalue<Layer>(L); }

// luaL_error does not return, so the dereference below is reached only with a manager present.
// Callers can therefore use the reference without a check of their own.
ScreenManager& screens(lua_State* L) {
    ScreenManager* manager = self(L)->screens();
    if (!manager) luaL_error(L, "ERROR: there is no screen manager");
    return *manager;
}

// The value is read as a double because an opaque colour exceeds a signed 32-bit int. Both
// 4294901760 and -65536 have the low bits 0xFFFF0000 and so give the same opaque red.
uint32_t checkColour(lua_State* L, int index) { return colourFromNumber(checkNumber(L, index)); }

// Layer overlay and background.
int setBackground(lua_State* L) {
    // With only a material given, the layer receives width -1, height -1 and crop true. The
    // arguments are read into locals one after another, so they are checked from left to right and
    // before the layer changes.
    std::string material = checkString(L, 1);
    const int width = optInt(L, 2, -1);
    const int height = optInt(L, 3, -1);
    const bool crop = optBool(L, 4, true);
    self(L)->setBackground(material, width, height, crop);
    return 0;
}
int setGUIPanelZOrder(lua_State* L) {
    const int z = checkInt(L, 1);
    // The overlay number comes from the layer, so this and the four functions after it can move,
    // scale, turn or hide only the overlay of the calling layer.
    setLayerOverlayZOrder(self(L)->overlayId(), z);
    return 0;
}
int setGUIPanelScroll(lua_State* L) {
    const float x = checkFiniteFloat(L, 1), y = checkFiniteFloat(L, 2);
    scrollLayerOverlay(self(L)->overlayId(), x, y);
    return 0;
}
int setGUIPanelScale(lua_State* L) {
    const float x = checkFiniteFloat(L, 1), y = checkFiniteFloat(L, 2);
    scaleLayerOverlay(self(L)->overlayId(), x, y);
    return 0;
}
int setGUIPanelRotate(lua_State* L) {
    // The angle is passed on in radians; a quarter turn is about 1.5708.
    const float angle = checkFiniteFloat(L, 1);
    rotateLayerOverlay(self(L)->overlayId(), angle);
    return 0;
}
int setGUIPanelVisible(lua_State* L) {
    const bool on = truthy(L, 1);
    showLayerOverlay(self(L)->overlayId(), on);
    return 0;
}

// Texts.
int createText(lua_State* L) {
    std::string font = checkString(L, 1);
    const int parent = optInt(L, 2, -1);
    // The Zem:: prefix is required wherever a binding shares its name with the element function it
    // calls. Unqualified, the name would find the binding in the unnamed namespace first and the
    // call would not compile.
    lua_pushinteger(L, Zem::createText(self(L)->overlayId(), font, parent));
    return 1;
}
// Only the id is passed on, with no overlay number, so the element need not belong to the calling
// layer. Because numbers are never reused, an id kept after deletion raises GuiError and cannot
// reach a newer element. The same holds for the other functions that take an element id.
int deleteText(lua_State* L) {
    const int id = checkInt(L, 1);
    Zem::deleteText(id);
    return 0;
}
int setTextAlignment(lua_State* L) {
    const int id = checkInt(L, 1), value = checkInt(L, 2);
    Zem::setTextAlignment(id, value);
    return 0;
}
int setTextRectAlignment(lua_State* L) {
    const int id = checkInt(L, 1), h = checkInt(L, 2), v = checkInt(L, 3);
    Zem::setTextRectAlignment(id, h, v);
    return 0;
}
int setTextRect(lua_State* L) {
    const int id = checkInt(L, 1);
    const float left = checkFiniteFloat(L, 2), top = checkFiniteFloat(L, 3), width = checkFiniteFloat(L, 4),
                height = checkFiniteFloat(L, 5);
    // Pixels are assumed unless the script passes false as the sixth argument, so a five-argument
    // call gives a rectangle in pixels.
    const bool pixels = optBool(L, 6, true);
    Zem::setTextRect(id, left, top, width, height, pixels);
    return 0;
}
int setTextColor(lua_State* L) {
    const int id = checkInt(L, 1);
    const uint32_t colour = checkColour(L, 2);
    Zem::setTextColor(id, colour);
    return 0;
}
int setTextCaption(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string caption = checkString(L, 2);
    Zem::setTextCaption(id, caption);
    return 0;
}
int setTextFont(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string font = checkString(L, 2);
    const float height = checkFiniteFloat(L, 3);
    Zem::setTextFont(id, font, height);
    return 0;
}
// Returns the name and then the height, in the order setTextFont expects them after the id. In
// Lua, setTextFont(b, getTextFont(a)) therefore copies the font of text a to text b.
int getTextFont(lua_State* L) {
    const int id = checkInt(L, 1);
    const TextFont font = Zem::getTextFont(id);
    pushString(L, font.name);
    lua_pushnumber(L, font.height);
    return 2;
}
int setTextGradient(lua_State* L) {
    const int id = checkInt(L, 1);
    // Top comes before bottom, and both go through the same conversion as setTextColor, so
    // negative and large positive numbers are accepted alike.
    const uint32_t top = checkColour(L, 2), bottom = checkColour(L, 3);
    Zem::setTextGradient(id, top, bottom);
    return 0;
}
int setTextSpaceWidth(lua_State* L) {
    const int id = checkInt(L, 1);
    const float width = checkFiniteFloat(L, 2);
    Zem::setTextSpaceWidth(id, width);
    return 0;
}
// Returns the wrapped string and leaves the caption alone; a script passes the result to
// setTextCaption itself. The wrapping depends on the font, height and space width the element has
// now, so those must be set first, and the text wrapped again after they change.
int formatText(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string text = checkString(L, 2);
    const float maxWidth = checkFiniteFloat(L, 3);
    pushString(L, Zem::formatText(id, text, maxWidth));
    return 1;
}
// The four results come as width, height, left, top, while setTextRect takes left, top, width,
// height. A script has to reorder them and cannot pass the call straight through.
int getTextCaptionSizeHint(lua_State* L) {
    const int id = checkInt(L, 1);
    const CaptionSizeHint hint = Zem::getTextCaptionSizeHint(id);
    lua_pushnumber(L, hint.width);
    lua_pushnumber(L, hint.height);
    lua_pushnumber(L, hint.left);
    lua_pushnumber(L, hint.top);
    return 4;
}

// Panels.
int createPanel(lua_State* L) {
    std::string material = checkString(L, 1);
    const int parent = optInt(L, 2, -1);
    lua_pushinteger(L, Zem::createPanel(self(L)->overlayId(), material, parent));
    return 1;
}
int deletePanel(lua_State* L) {
    const int id = checkInt(L, 1);
    Zem::deletePanel(id);
    return 0;
}
int setPanelRect(lua_State* L) {
    const int id = checkInt(L, 1);
    const float left = checkFiniteFloat(L, 2), top = checkFiniteFloat(L, 3), width = checkFiniteFloat(L, 4),
                height = checkFiniteFloat(L, 5);
    const bool pixels = optBool(L, 6, true);
    Zem::setPanelRect(id, left, top, width, height, pixels);
    return 0;
}
int setPanelRectAlignment(lua_State* L) {
    const int id = checkInt(L, 1), h = checkInt(L, 2), v = checkInt(L, 3);
    Zem::setPanelRectAlignment(id, h, v);
    return 0;
}
int setPanelMaterial(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string material = checkString(L, 2);
    Zem::setPanelMaterial(id, material);
    return 0;
}
// The flag is read with truthy and has no default of its own here, whereas
// setBorderPanelTransparent treats a missing flag as true.
int setPanelTransparent(lua_State* L) {
    const int id = checkInt(L, 1);
    const bool on = truthy(L, 2);
    Zem::setPanelTransparent(id, on);
    return 0;
}
int setPanelTiling(lua_State* L) {
    const int id = checkInt(L, 1), textureLayer = checkInt(L, 2);
    const float x = checkFiniteFloat(L, 3), y = checkFiniteFloat(L, 4);
    Zem::setPanelTiling(id, textureLayer, x, y);
    return 0;
}
int setPanelUVCoords(lua_State* L) {
    const int id = checkInt(L, 1);
    // The first pair is the left top corner and the second the right bottom corner, not a size: 0,
    // 0, 0.5, 1 selects the left half of the texture.
    const float u1 = checkFiniteFloat(L, 2), v1 = checkFiniteFloat(L, 3), u2 = checkFiniteFloat(L, 4),
                v2 = checkFiniteFloat(L, 5);
    Zem::setPanelUVCoords(id, u1, v1, u2, v2);
    return 0;
}

// Border panels.
int createBorderPanel(lua_State* L) {
    std::string material = checkString(L, 1);
    std::string border = checkString(L, 2);
    const int parent = optInt(L, 3, -1);
    lua_pushinteger(L, Zem::createBorderPanel(self(L)->overlayId(), material, border, parent));
    return 1;
}
int deleteBorderPanel(lua_State* L) {
    const int id = checkInt(L, 1);
    Zem::deleteBorderPanel(id);
    return 0;
}
int setBorderPanelRect(lua_State* L) {
    const int id = checkInt(L, 1);
    const float left = checkFiniteFloat(L, 2), top = checkFiniteFloat(L, 3), width = checkFiniteFloat(L, 4),
                height = checkFiniteFloat(L, 5);
    const bool pixels = optBool(L, 6, true);
    Zem::setBorderPanelRect(id, left, top, width, height, pixels);
    return 0;
}
int setBorderPanelBorderSize(lua_State* L) {
    const int id = checkInt(L, 1);
    // The order is left, right, top, bottom, unlike the rectangle functions, where top is the
    // second value.
    const float left = checkFiniteFloat(L, 2), right = checkFiniteFloat(L, 3), top = checkFiniteFloat(L, 4),
                bottom = checkFiniteFloat(L, 5);
    Zem::setBorderPanelBorderSize(id, left, right, top, bottom);
    return 0;
}
int setBorderPanelBorderMaterial(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string material = checkString(L, 2);
    Zem::setBorderPanelBorderMaterial(id, material);
    return 0;
}
int setBorderPanelMaterial(lua_State* L) {
    const int id = checkInt(L, 1);
    std::string material = checkString(L, 2);
    Zem::setBorderPanelMaterial(id, material);
    return 0;
}
int setBorderPanelRectAlignment(lua_State* L) {
    const int id = checkInt(L, 1), h = checkInt(L, 2), v = checkInt(L, 3);
    Zem::setBorderPanelRectAlignment(id, h, v);
    return 0;
}
int setBorderPanelTransparent(lua_State* L) {
    const int id = checkInt(L, 1);
    // A call with the id alone turns transparency on.
    const bool on = optBool(L, 2, true);
    Zem::setBorderPanelTransparent(id, on);
    return 0;
}
int setBorderPanelTiling(lua_State* L) {
    // The texture layer defaults to 0, but x and y stay at positions 3 and 4. A script that wants
    // the default still has to fill position 2.
    const int id = checkInt(L, 1), textureLayer = optInt(L, 2, 0);
    const float x = checkFiniteFloat(L, 3), y = checkFiniteFloat(L, 4);
    Zem::setBorderPanelTiling(id, textureLayer, x, y);
    return 0;
}
int setBorderPanelUVCoords(lua_State* L) {
    const int id = checkInt(L, 1);
    const float u1 = checkFiniteFloat(L, 2), v1 = checkFiniteFloat(L, 3), u2 = checkFiniteFloat(L, 4),
                v2 = checkFiniteFloat(L, 5);
    Zem::setBorderPanelUVCoords(id, u1, v1, u2, v2);
    return 0;
}
// A Lua C function receives nothing but the state, so the border piece is fixed as a template
// argument. Each instantiation is a separate function, and the table below gives the eight of them
// their own script names.
template <BorderPiece piece>
int setBorderPieceUVCoords(lua_State* L) {
    const int id = checkInt(L, 1);
    const float u1 = checkFiniteFloat(L, 2), v1 = checkFiniteFloat(L, 3), u2 = checkFiniteFloat(L, 4),
                v2 = checkFiniteFloat(L, 5);
    Zem::setBorderPanelBorderUVCoords(id, piece, u1, v1, u2, v2);
    return 0;
}

// Event handlers.
int attachHandler(lua_State* L) {
    // The numbers and the function type are checked before the registry reference is made, so a
    // call with bad arguments leaves no entry behind in the registry.
    const int elementId = checkInt(L, 1), eventId = checkInt(L, 2);
    luaL_checktype(L, 3, LUA_TFUNCTION);
    // luaL_ref pops the value it stores, so a copy is pushed for it. The registry entry keeps the
    // function from being collected once the script drops it, and the layer is given the integer
    // reference, not the function.
    lua_pushvalue(L, 3);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    self(L)->attachHandler(elementId, eventId, ref);
    return 0;
}
int detachHandler(lua_State* L) {
    const int elementId = checkInt(L, 1), eventId = checkInt(L, 2);
    self(L)->detachHandler(elementId, eventId);
    return 0;
}

// Screens and layers.
int loadLayer(lua_State* L) {
    std::string script = checkString(L, 1);
    // The delay is optional and is 0 when left out; the script name, screen and layer are
    // required. They are read before the manager is fetched, so an argument error is raised ahead
    // of a missing manager.
    const int screen = checkInt(L, 2), layer = checkInt(L, 3), delay = optInt(L, 4, 0);
    screens(L).loadLayer(script, screen, layer, delay);
    return 0;
}
int deleteLayer(lua_State* L) {
    const int screen = checkInt(L, 1), layer = checkInt(L, 2);
    screens(L).deleteLayer(screen, layer);
    return 0;
}
int deleteScreen(lua_State* L) {
    const int screen = checkInt(L, 1);
    screens(L).deleteScreen(screen);
    return 0;
}
// Aims at the screen the calling script's layer is on. The layer's number is read before the
// manager is called, and the layer is not touched afterwards; keep that order, since the request
// concerns the very layer this function works for.
int exitScreen(lua_State* L) {
    screens(L).deleteScreen(self(L)->screen());
    return 0;
}
// Same as exitScreen, but for the calling layer alone; both of its numbers are read before the
// delete request.
int exitLayer(lua_State* L) {
    screens(L).deleteLayer(self(L)->screen(), self(L)->layer());
    return 0;
}
int highestUsedScreen(lua_State* L) {
    lua_pushinteger(L, screens(L).highestUsedScreen());
    return 1;
}
// Supplies the caller's own screen when the argument is left out, and ownLayer does the same for
// the layer. The two defaults are independent: a script on screen 3, layer 2 that calls
// showLayer(4) addresses layer 2 of screen 4.
int ownScreen(lua_State* L, int index) { return optInt(L, index, self(L)->screen()); }
int ownLayer(lua_State* L, int index) { return optInt(L, index, self(L)->layer()); }
// Without arguments this enables the caller's own screen. To disable it, a script has to pass
// false in second place, after the screen.
int enableScreen(lua_State* L) {
    const int screen = ownScreen(L, 1);
    const bool on = optBool(L, 2, true);
    screens(L).enableScreen(screen, on);
    return 0;
}
int isScreenEnabled(lua_State* L) {
    lua_pushboolean(L, screens(L).isScreenEnabled(ownScreen(L, 1)));
    return 1;
}
int enableAllScreens(lua_State* L) {
    screens(L).enableAllScreens();
    return 0;
}
int enableScreenExclusive(lua_State* L) {
    screens(L).enableScreenExclusive(ownScreen(L, 1));
    return 0;
}
int showLayer(lua_State* L) {
    const int screen = ownScreen(L, 1), layer = ownLayer(L, 2);
    const bool on = optBool(L, 3, true);
    screens(L).showLayer(screen, layer, on);
    return 0;
}
int showScreen(lua_State* L) {
    const int screen = ownScreen(L, 1);
    const bool on = optBool(L, 2, true);
    screens(L).showScreen(screen, on);
    return 0;
}
int isVisible(lua_State* L) {
    const int screen = ownScreen(L, 1), layer = ownLayer(L, 2);
    lua_pushboolean(L, screens(L).isVisible(screen, layer));
    return 1;
}
int showScreenExclusive(lua_State* L) {
    screens(L).showScreenExclusive(ownScreen(L, 1));
    return 0;
}
int switchToScreen(lua_State* L) {
    screens(L).switchToScreen(ownScreen(L, 1));
    return 0;
}
int startDialog(lua_State* L) {
    std::string script = checkString(L, 1);
    screens(L).startDialog(script);
    return 0;
}
// Both the result number and the text are required; neither has a default.
int endDialog(lua_State* L) {
    const int result = checkInt(L, 1);
    std::string text = checkString(L, 2);
    screens(L).endDialog(result, text);
    return 0;
}
// The integer returned is the handle that restoreState takes, so a script has to keep it to get
// back to this state.
int saveState(lua_State* L) {
    lua_pushinteger(L, screens(L).saveState());
    return 1;
}
int restoreState(lua_State* L) {
    const int handle = checkInt(L, 1);
    screens(L).restoreState(handle);
    return 0;
}

// Input, cursor and window.
int getButtonAt(lua_State* L) {
    const int x = checkInt(L, 1), y = checkInt(L, 2);
    optInt(L, 3, 0);  // depth: accepted, no effect
    // The question goes to the calling layer, not to the manager, so the script gives only the
    // point and no screen or layer number.
    lua_pushinteger(L, self(L)->hitTest(x, y));
    return 1;
}
// Three results in the order x, y, buttons. The position is pushed as numbers and the button state
// as an integer.
int getMousePos(lua_State* L) {
    const ScreenManager::MouseState mouse = screens(L).getMousePos();
    lua_pushnumber(L, mouse.x);
    lua_pushnumber(L, mouse.y);
    lua_pushinteger(L, mouse.buttons);
    return 3;
}
int enableKeys(lua_State* L) {
    // The default is false, so calling it without an argument switches keys off. The enable and
    // show functions for screens and layers default to true.
    self(L)->enableKeys(optBool(L, 1, false));
    return 0;
}
int showCursor(lua_State* L) {
    screens(L).showCursor(truthy(L, 1));
    return 0;
}
int setFullScreen(lua_State* L) {
    // The flag is read as an integer, not through truthy as in showCursor: 0 gives false and any
    // other value, such as 1 or -1, gives true.
    const bool on = checkInt(L, 1) != 0;
    screens(L).switchFullScreen(on);
    return 0;
}

// Pairs the name a script sees with its binding. The null pair marks the end for code that walks
// the list, so it has to stay last. The helpers self, screens, checkColour, ownScreen and ownLayer
// are not listed because scripts cannot call them.
const luaL_Reg kFunctions[] = {
    {"setBackground", setBackground},
    {"setGUIPanelZOrder", setGUIPanelZOrder},
    {"setGUIPanelScroll", setGUIPanelScroll},
    {"setGUIPanelScale", setGUIPanelScale},
    {"setGUIPanelRotate", setGUIPanelRotate},
    {"setGUIPanelVisible", setGUIPanelVisible},
    {"createText", createText},
    {"deleteText", deleteText},
    {"setTextAlignment", setTextAlignment},
    {"setTextRectAlignment", setTextRectAlignment},
    {"setTextRect", setTextRect},
    {"setTextColor", setTextColor},
    {"setTextCaption", setTextCaption},
    {"setTextFont", setTextFont},
    {"getTextFont", getTextFont},
    {"setTextGradient", setTextGradient},
    {"setTextSpaceWidth", setTextSpaceWidth},
    {"formatText", formatText},
    {"getTextCaptionSizeHint", getTextCaptionSizeHint},
    {"createPanel", createPanel},
    {"deletePanel", deletePanel},
    {"setPanelRect", setPanelRect},
    {"setPanelRectAlignment", setPanelRectAlignment},
    {"setPanelMaterial", setPanelMaterial},
    {"setPanelTransparent", setPanelTransparent},
    {"setPanelTiling", setPanelTiling},
    {"setPanelUVCoords", setPanelUVCoords},
    {"createBorderPanel", createBorderPanel},
    {"deleteBorderPanel", deleteBorderPanel},
    {"setBorderPanelRect", setBorderPanelRect},
    {"setBorderPanelBorderSize", setBorderPanelBorderSize},
    {"setBorderPanelBorderMaterial", setBorderPanelBorderMaterial},
    {"setBorderPanelMaterial", setBorderPanelMaterial},
    {"setBorderPanelRectAlignment", setBorderPanelRectAlignment},
    {"setBorderPanelTransparent", setBorderPanelTransparent},
    {"setBorderPanelTiling", setBorderPanelTiling},
    {"setBorderPanelUVCoords", setBorderPanelUVCoords},
    {"setBorderPanelBorderLeftUVCoords", setBorderPieceUVCoords<BorderPiece::Left>},
    {"setBorderPanelBorderRightUVCoords", setBorderPieceUVCoords<BorderPiece::Right>},
    {"setBorderPanelBorderTopUVCoords", setBorderPieceUVCoords<BorderPiece::Top>},
    {"setBorderPanelBorderBottomUVCoords", setBorderPieceUVCoords<BorderPiece::Bottom>},
    {"setBorderPanelBorderTopLeftUVCoords", setBorderPieceUVCoords<BorderPiece::TopLeft>},
    {"setBorderPanelBorderTopRightUVCoords", setBorderPieceUVCoords<BorderPiece::TopRight>},
    {"setBorderPanelBorderBottomLeftUVCoords", setBorderPieceUVCoords<BorderPiece::BottomLeft>},
    {"setBorderPanelBorderBottomRightUVCoords", setBorderPieceUVCoords<BorderPiece::BottomRight>},
    {"attachHandler", attachHandler},
    {"detachHandler", detachHandler},
    {"loadLayer", loadLayer},
    {"deleteLayer", deleteLayer},
    {"deleteScreen", deleteScreen},
    {"exitScreen", exitScreen},
    {"exitLayer", exitLayer},
    {"highestUsedScreen", highestUsedScreen},
    {"enableScreen", enableScreen},
    {"isScreenEnabled", isScreenEnabled},
    {"enableAllScreens", enableAllScreens},
    {"enableScreenExclusive", enableScreenExclusive},
    {"showLayer", showLayer},
    {"showScreen", showScreen},
    {"isVisible", isVisible},
    {"showScreenExclusive", showScreenExclusive},
    {"switchToScreen", switchToScreen},
    {"startDialog", startDialog},
    {"endDialog", endDialog},
    {"saveState", saveState},
    {"restoreState", restoreState},
    {"getButtonAt", getButtonAt},
    {"getMousePos", getMousePos},
    {"enableKeys", enableKeys},
    {"showCursor", showCursor},
    {"setFullScreen", setFullScreen},
    {nullptr, nullptr},
};
// The 1 stands for the closing null pair. Adding or removing an entry stops the build until the
// count and the message are changed too, which catches an entry lost by accident. It checks only
// the number of entries, not their names.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 71 + 1, "the gui library has 71 functions");

// Adds constants to the library's table, whose name is taken from the descriptor so that it is
// written in one place. The view size is stored as plain integers as of this call, so a later
// change of size does not show in them unless setup runs again.
void setup(lua_State* L, const LibraryDescriptor* descriptor, void* upvalue) {
    const char* table = descriptor->name;
    const ViewMetrics view = viewMetrics();
    setLuaInteger(L, "screenWidth", view.viewWidth, table);
    setLuaInteger(L, "screenHeight", view.viewHeight, table);
    // Without a layer, the two index constants are left out, while the view size and the event
    // constants are still set. The cast from void* is unchecked, so the pointer has to be that of
    // a Layer.
    if (const auto* layer = static_cast<const Layer*>(upvalue)) {
        setLuaInteger(L, "screenIndex", layer->screen(), table);
        setLuaInteger(L, "layerIndex", layer->layer(), table);
    }
    setLuaEventConstants(L, table, frameworkEvents);
}

}  // namespace

// A const object at namespace scope is private to its source file unless an earlier declaration
// makes it extern, so other files can reach this one only through such a declaration. The name
// given here is also the table that setup fills.
const LibraryDescriptor guiLibrary{"gui", kFunctions, setup};

}  // namespace Zem
