// A System on RecordingServices, for the program-control tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_dir.h"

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

}  // namespace vokri::testing
