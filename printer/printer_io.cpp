#include "control/system.h"

namespace vokri {

// What DOS answers is not looked at: the device is the system's business.
void printer_putc(System& system, uint8_t byte) { system.services.dos_printer_out(byte); }

void printer_puts(System& system, const char* s) {
  for (; *s != '\0'; ++s) printer_putc(system, static_cast<uint8_t>(*s));
}

}  // namespace vokri
