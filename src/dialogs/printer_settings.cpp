/*
 * Defines the one shared printset, which starts as a copy of START_PRINTSET.
 */
#include "dialogs/printer_settings.h"

namespace dialogs {

printer_settings printset = START_PRINTSET;

}  // namespace dialogs
