#include "radio/shell/radio_programmer.hpp"

int RunRadioProgrammer(host::Host&) { return 0; }
