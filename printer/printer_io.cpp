#include "machine/services.h"
#include "printer/printer.h"

namespace vokri {

// What DOS answers is not looked at: the device is the system's business.
void printer_putc(Services& services, uint8_t byte) { services.dos_printer_out(byte); }

void printer_puts(Services& services, const char* s) {
  for (; *s != '\0'; ++s) printer_putc(services, static_cast<uint8_t>(*s));
}

}  // namespace vokri
