// The hole-diameter master files: the default list written where a file is missing, and reading one.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "operations/HoleMaster.h"
#include "platform/Platform.h"

HoleMaster gHoleMaster;

namespace {

constexpr int kMasterFileCount = 3;
constexpr int kLineBufferBytes = 128;  // at most 127 characters per read

// The list a missing master file gets: 78 diameters, one a line, the last line ended too. The three
// files get the same list; the user edits them afterwards.
constexpr const char kDefaultHoleList[] =
    "2\n2.5\n3.3\n4.2\n5\n6.8\n8.5\n10.5\n12.5\n14.5\n16.5\n18.5\n20.5\n22.5\n23.5\n24.5\n25.5\n26.5\n"
    "28.5\n31.5\n34.5\n36.5\n38.5\n41.5\n43.5\n44\n44.5\n45\n45.5\n46\n46.5\n47\n47.5\n48\n48.5\n49\n49.5\n"
    "50\n51\n52\n53\n54\n55\n56\n57\n58\n59\n60\n61\n62\n63\n64\n65\n66\n67\n68\n69\n"
    "70\n71\n72\n73\n74\n75\n76\n77\n78\n79\n80\n81\n82\n83\n84\n85\n86\n87\n88\n89\n90\n";

// One line's entry: the text before the first tab, converted as atof does (0.0 when it does not start
// with a number). The line's text ends at its first NUL byte, as any C text does, so a line that starts
// with one reads as an empty line: 0.0, taking its slot like every other line.
double LineEntry(char* line) {
    char* tab = std::strchr(line, '\t');
    if (tab) *tab = '\0';
    return std::atof(line);
}

}  // namespace

// A file that cannot be created (no vek_ap folder, no right to write) is left missing without a word:
// start-up goes on, and the hole row that needs the file reports it when it cannot read it.
bool EnsureHoleMasterFiles() {
    for (int n = 1; n <= kMasterFileCount; ++n) {
        std::string path = HoleMasterPath(n);
        if (platform::PathExists(path)) continue;  // a file or a folder: either way, nothing is written
        // Text mode: the list's line feeds become carriage return and line feed on Windows.
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) continue;
        std::fprintf(file, "%s", kDefaultHoleList);
        std::fclose(file);
    }
    return true;
}

// Text mode: on Windows the carriage return of each line end is dropped by the read. Elsewhere a file
// written on Windows keeps it in the line, where it ends the number like any other non-digit. A folder
// in the file's place cannot be opened, as on Windows: read as an empty list, it would give every hole
// the fall-back diameter without a word.
bool ReadHoleMaster(std::string path) {
    std::FILE* file = platform::OpenFileToRead(path);
    if (!file) return false;
    gHoleMaster.count = 0;
    char line[kLineBufferBytes];
    while (gHoleMaster.count < kHoleMasterCapacity && std::fgets(line, sizeof line, file)) {
        // A line longer than 127 characters arrives in pieces; each piece counts as a line of its own.
        size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
        gHoleMaster.diameters[++gHoleMaster.count] = LineEntry(line);
    }
    std::fclose(file);
    return true;
}
