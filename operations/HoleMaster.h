// The hole-diameter master files: where they live, writing the default list, reading one into memory.
#pragma once

#include <string>

// Entries read from one master file at most; lines after the hundredth are not read.
constexpr int kHoleMasterCapacity = 100;

// The list read from a master file: slots 1..count hold the file's lines in order; slot 0 stays
// empty and slots above count keep stale values that nobody reads.
struct HoleMaster {
    int count = 0;
    double diameters[kHoleMasterCapacity + 1] = {};
};

// The list read last; every hole row reads its file afresh right before it uses the list.
extern HoleMaster gHoleMaster;

// Master file n (1, 2, 3) under a root folder: the root followed by \vek_ap\TrelmorHolePIn.txt (with
// this system's path separator). Nothing is normalised: the two texts are joined.
std::string HoleMasterPathUnder(const std::string& root, int n);
// Master file n under gRootFolder.
std::string HoleMasterPath(int n);

// Writes each missing master file with the default list; the vek_ap folder is never created.
bool EnsureHoleMasterFiles();
// Reads a master file into gHoleMaster; false (and the count unchanged) when it cannot be opened.
bool ReadHoleMaster(std::string path);
