// Where the hole-diameter master files live.
#include "platform/RootFolder.h"
#include "operations/HoleMaster.h"
#include "platform/Platform.h"

// The number n is not range-checked, and an empty root gives a path starting with the separator.
std::string HoleMasterPathUnder(const std::string& root, int n) {
    const char sep = platform::kPathSeparator;
    return root + sep + "vek_ap" + sep + "TrelmorHolePI" + std::to_string(n) + ".txt";
}

// Reads gRootFolder afresh on each call, so it must be set beforehand.
std::string HoleMasterPath(int n) { return HoleMasterPathUnder(gRootFolder, n); }
