/*
 * Looks for a font by name along a list of directories: the current one, the PATH entries, then
 * those the services name. The list is built in full first and tried in order, so an earlier
 * directory hides a same-named file in a later one.
 */
#include "font/find_font.h"

#include <filesystem>
#include <system_error>

#include "machine/services.h"

namespace vokri {

bool is_regular_file(const std::string& path) {
  std::error_code error;
  // With the error code passed in, a missing or unreadable path gives false instead of an
  // exception.
  return std::filesystem::is_regular_file(path, error);
}

namespace {

std::string in_directory(const std::string& directory, const std::string& name) {
  // `back` needs a non-empty directory; the splitter and find_font both drop empty ones.
  char last = directory.back();
  if (last == '/' || last == '\\') return directory + name;
  return directory + '/' + name;
}

}  // namespace

std::vector<std::string> split_search_path(std::string_view path) {
  char separator = path.find(';') != std::string_view::npos ? ';' : ':';
  std::vector<std::string> entries;
  size_t begin = 0;
  // A trailing separator leaves `begin` at the size: one more round finds an empty entry, drops it
  // and ends the loop.
  while (begin <= path.size()) {
    size_t end = path.find(separator, begin);
    if (end == std::string_view::npos) end = path.size();
    if (end > begin) entries.emplace_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return entries;
}

std::optional<std::string> find_font(Services& services, const std::string& name) {
  // An absolute name appended to a directory would name some other file.
  if (name.empty() || std::filesystem::path(name).is_absolute()) return std::nullopt;
  std::vector<std::string> directories{"."};
  if (auto path = services.environment("PATH")) {
    for (std::string& entry : split_search_path(*path)) directories.push_back(std::move(entry));
  }
  for (std::string& directory : services.font_directories()) {
    if (!directory.empty()) directories.push_back(std::move(directory));
  }
  for (const std::string& directory : directories) {
    std::string candidate = in_directory(directory, name);
    if (is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vokri
