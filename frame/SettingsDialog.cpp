// The settings event's dialog. The dialogs are not part of the module yet: the event shows nothing
// and saves nothing (-1 is no modal result at all).
#include <cstdint>

int32_t ShowSettingsDialog() { return -1; }
