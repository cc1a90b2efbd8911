#pragma once
// The "preferences" script library: readPref, writePref, getPrefsString, the PREFS_ key constants
// and EVENT_TYPE_PREFS_CHANGED with its event filter. Every state may call it; the entries live
// in the main state.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor preferencesLibrary;

}  // namespace Zem
