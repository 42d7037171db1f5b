# Compiles the translator-edited UI text dictionaries (i18n/<code>.json, flat "key": "text")
# into a C++ table, so that switching languages at run time reads no file and parses nothing.
#
# Run as a script: cmake -DI18N_DIR=... -DLANGUAGES=zh-CN,en-US,... -DOUTPUT=... -P <this file>
# The table keeps the order of LANGUAGES.

cmake_minimum_required(VERSION 3.21)

foreach(var I18N_DIR LANGUAGES OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "GenerateUiTextTables: ${var} is not set")
    endif()
endforeach()

string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")

# Texts become raw string literals; this delimiter must not occur in any of them.
set(delimiter "tolvane")

function(append_literal out_var text file key)
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file}: \"${key}\" contains the literal delimiter )${delimiter}\"")
    endif()
    set(${out_var} "${${out_var}}uR\"${delimiter}(${text})${delimiter}\"" PARENT_SCOPE)
endfunction()

set(body "")
set(table "")
foreach(code IN LISTS LANGUAGES)
    set(file "${I18N_DIR}/${code}.json")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "UI text dictionary ${file} is missing")
    endif()
    file(READ "${file}" json)
    string(JSON type ERROR_VARIABLE error TYPE "${json}")
    if(error OR NOT type STREQUAL "OBJECT")
        message(FATAL_ERROR "${file}: not a JSON object ${error}")
    endif()
    string(JSON count LENGTH "${json}")
    if(count EQUAL 0)
        message(FATAL_ERROR "${file}: holds no texts")
    endif()
    string(MAKE_C_IDENTIFIER "k_${code}" array)
    string(APPEND body "constexpr UiTextEntry ${array}[] = {\n")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON key MEMBER "${json}" ${index})
        string(JSON value_type TYPE "${json}" "${key}")
        if(NOT value_type STREQUAL "STRING")
            message(FATAL_ERROR "${file}: \"${key}\" is not a text")
        endif()
        string(JSON value GET "${json}" "${key}")
        set(line "    {")
        append_literal(line "${key}" "${file}" "${key}")
        string(APPEND line ",\n     ")
        append_literal(line "${value}" "${file}" "${key}")
        string(APPEND body "${line}},\n")
    endforeach()
    string(APPEND body "};\n\n")
    string(APPEND table "    UiTextTable{u\"${code}\", ${array}},\n")
endforeach()

list(LENGTH LANGUAGES language_count)
set(content "// Generated from i18n/*.json at build time: edit the JSON files, not this one.
#include \"viewmodels/UiTextTables.h\"

#include <array>

namespace {

${body}constexpr std::array<UiTextTable, ${language_count}> kTables = {
${table}};

} // namespace

std::span<const UiTextTable> UiTextTables() {
    return kTables;
}
")

file(WRITE "${OUTPUT}" "${content}")
