// grimhold --check-save FILE: a save file's values as text, one per line (GUID, the value's
// path in the level, its stored form), or the place where the file is damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace app {

// What a save file holds as text; throws std::runtime_error naming the damage.
std::string describeSave(std::span<const std::uint8_t> bytes);
// Prints the file; 0 when it reads whole, 1 (with the reason on stderr) when not.
int runCheckSave(const std::filesystem::path& file);

}  // namespace app
