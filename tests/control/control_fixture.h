// The run's records on recording services, for the program-control tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_services.h"
#include "tests/support/system_fixture.h"
#include "tests/support/temp_dir.h"

namespace vokri::testing {

// The BIOS data area and CRT controller report the same 80x25 screen.
class ControlTest : public SystemTest {
 protected:
  ControlTest() { services.set_geometry(80, 25, 16, 40); }
};

}  // namespace vokri::testing
