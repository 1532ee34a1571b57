// The settings record, and the reading of the target-layer pieces.
#include <cstdlib>

#include "settings/Settings.h"

Settings gSettings;

// As the C library's atoi, but a number outside 32 bits (whose atoi is undefined) answers -1, which
// names no layer.
int32_t SettingInt(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX + int64_t{1}) return -1;
    }
    v = negative ? -v : v;
    return v < INT32_MIN || v > INT32_MAX ? -1 : static_cast<int32_t>(v);
}
