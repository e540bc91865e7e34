// A System on RecordingServices, for the program-control tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_services.h"

namespace vokri::testing {

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() {
    services.set_geometry(80, 25, 16, 40);
    system->display.screen_geometry.columns = 80;
    system->display.screen_geometry.last_row = 24;
    system->display.screen_geometry.cell_height = 16;
  }

  RecordingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
};

// A directory of its own for the files a test writes, in the current one
// and removed with it. Names are relative and short: a word that starts
// with '/' is an option word, and a font name keeps 39 characters.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "vokri-control-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string file = this->file(name);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return file;
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace vokri::testing
