// Where the font file is, when its name alone does not open it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokri {

class Services;

// PATH entries. A value with a ';' is DOS-style (';' only, so "C:\BIN" keeps
// its drive); otherwise ':' separates, as on Unix. Empty entries are dropped.
std::vector<std::string> split_search_path(std::string_view path);

// A directory or a device is no font, though fopen may open it.
bool is_regular_file(const std::string& path);

// The name in the current directory, then in each PATH entry and each of
// services.font_directories(): the first that names a regular file. An empty
// or absolute name finds nothing.
std::optional<std::string> find_font(Services& services, const std::string& name);

}  // namespace vokri
