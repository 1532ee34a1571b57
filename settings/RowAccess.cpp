// A row's setting by column name and row number, found in the one table of values.
#include "settings/RowAccess.h"

#include "settings/Settings.h"

int32_t RowNumber(const char* column, int32_t row) {
    const SettingValue* v = FindSettingValue(std::string(column) + std::to_string(row));
    return v && v->number ? gSettings.*(v->number) : 0;
}

const std::string& RowText(const char* column, int32_t row) {
    static const std::string kEmpty;
    const SettingValue* v = FindSettingValue(std::string(column) + std::to_string(row));
    return v && v->text ? gSettings.*(v->text) : kEmpty;
}
