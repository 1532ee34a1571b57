// A row's setting by column name and row number: "mOffset" with row 12 is mOffset12.
#pragma once

#include <cstdint>
#include <string>

// The number form (flags, colours, line types) of row `row`'s value of `column`; 0 when there is none.
int32_t RowNumber(const char* column, int32_t row);
// The text of row `row`'s value of `column`; empty when there is none.
const std::string& RowText(const char* column, int32_t row);
