// Everything that lives for one run of the system, owned by one object so a
// test can run the whole program many times in one process.
#pragma once

#include "control/control.h"
#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "printer/printer.h"
#include "text/text.h"

namespace vokri {

struct System {
  explicit System(Services& s) : services(s) {}
  Services& services;
  Settings settings;
  ProgramRecords program;
  TextRecords text;
  FontRecords font;
  DisplayRecords display;
  PagerRecords pager;
};

}  // namespace vokri
