// Reading and writing the settings files. A save does not destroy the old
// file: the new text goes to a temporary file in the same folder, which is
// then renamed over the old one with the old one's owner and mode. Only
// where that cannot be done is the file rewritten in place, and only once
// the room for the whole new text has been taken. A settings file that is a
// symbolic link is read, saved and kept aside where the link leads, so the
// link stays.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

enum class JsonLoad {
    Missing,     // there is no such file
    Unreadable,  // there is one, but it cannot be read or is not one valid JSON text
    Parsed,
};

// The deepest nesting of objects and arrays a settings file may have (the
// top level counts one). Writing, copying and comparing a document take
// stack for each level, up to about 3 KiB a level in a sanitizer build and
// under 150 bytes in the ordinary one, so this depth stays far within any
// stack, while no settings file comes near it (the program's own keys are
// three deep).
constexpr int kSettingsDepthLimit = 128;

// Parses the whole file strictly (no comments, nothing but blanks after the
// value). A text nested deeper than kSettingsDepthLimit is Unreadable, so
// that no save meets a document it cannot write back. `doc` is changed only
// when the result is Parsed.
JsonLoad loadJsonFile(const std::string& path, nlohmann::json& doc);

// The settings-file form: compact, keys in byte order, UTF-8 unescaped, no
// final line break. Throws nlohmann::json::type_error on a text that is
// not valid UTF-8.
std::string settingsText(const nlohmann::json& doc);

// Writes the document in the settings-file form: 0, or an errno value, the
// old file left whole (EILSEQ: the document cannot be serialised).
int saveJsonFile(const std::string& path, const nlohmann::json& doc);

// Moves a file that could not be read to `path + ".unreadable"` (then
// ".unreadable.2", ".3", ...: an earlier kept copy is never replaced), so
// that the next save does not silently lose it. 0 when it was moved;
// ENOENT when it is gone, with nothing to lose; any other errno value when
// it is still there, and a save would write over it.
int keepUnreadableFile(const std::string& path);
