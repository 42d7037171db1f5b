#pragma once

#include <span>
#include <string_view>

// One key and its text in one language, compiled into the program.
struct UiTextEntry {
    std::u16string_view Key;
    std::u16string_view Text;
};

// All entries of one language.
struct UiTextTable {
    std::u16string_view Code;
    std::span<const UiTextEntry> Entries;
};

// The languages in their listed order, generated at build time from i18n/<code>.json.
std::span<const UiTextTable> UiTextTables();
