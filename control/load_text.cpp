#include "control/load_text.h"

#include <new>
#include <vector>

#include "machine/services.h"

namespace vokri {

namespace {

// Standard input grows the text a block at a time; a file is read through
// a smaller one, which costs no more reads worth counting.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kFileBlockBytes = std::size_t{1} << 16;

// Room for the whole text at once when memory has it; else it grows.
void reserve_for(std::string& text, std::size_t size) {
  try {
    text.reserve(size);
  } catch (const std::bad_alloc&) {
  }
}

// The file's size, to hold the text in one allocation; 0 when unknown.
std::size_t size_hint(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(file);
  std::rewind(file);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// What the file's size promised is read straight into the text and kept
// there as text mode reads it: no block beside it, whose every page would
// be a fault to take. A block comes only for what the file grew by since.
void read_file(TextInput& input, std::string& text) {
  std::FILE* file = input.file.get();
  const std::size_t hint = size_hint(file);
  reserve_for(text, hint);
  if (text.capacity() >= hint && hint > 0) {
    text.resize(hint);
    const std::size_t got = std::fread(text.data(), 1, hint, file);
    text.resize(got);
    if (!keep_as_text(text) || got < hint) {
      input.failed = std::ferror(file) != 0;
      return;
    }
  }
  std::vector<char> block;
  for (int next; (next = std::getc(file)) != EOF;) {
    std::ungetc(next, file);
    block.resize(kFileBlockBytes);
    std::size_t got = std::fread(block.data(), 1, block.size(), file);
    if (!append_text(text, block.data(), got)) return;
  }
  input.failed = std::ferror(file) != 0;
}

// Standard input has no size: blocks, then one copy, so the text never
// costs more than twice its size while it grows.
void read_standard_input(Services& services, TextInput& input, std::string& text) {
  std::vector<std::string> blocks;
  std::size_t total = 0;
  for (int c = read_text_byte(services, input); c >= 0;) {
    std::string& block = blocks.emplace_back();
    block.reserve(kBlockBytes);
    for (; c >= 0 && block.size() < kBlockBytes; c = read_text_byte(services, input)) {
      block.push_back(static_cast<char>(c));
    }
    total += block.size();
  }
  reserve_for(text, total);
  for (std::string& block : blocks) {
    text += block;
    std::string().swap(block);
  }
}

}  // namespace

// Memory exhausted: the text is what was read before, without a message.
void load_text(const Loader& loader, TextInput& input) {
  std::string& text = loader.program.text;
  try {
    if (input.file) {
      read_file(input, text);
    } else {
      read_standard_input(loader.services, input, text);
    }
  } catch (const std::bad_alloc&) {
    text.shrink_to_fit();
  }
}

}  // namespace vokri
