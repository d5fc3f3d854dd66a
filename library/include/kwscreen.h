// KWSCREEN: the text-mode panel library. This is its one public header: the
// records, option values, list flags, function codes, result codes and every
// exported service. The sections live in the kws*.h files included below so
// that each family of services keeps its declarations together.
#pragma once

#include "kwsbase.h"     // widths, export macro, option values, result codes
#include "kwsassert.h"   // KWS_ASSERT and the assertion routine
#include "kwsutil.h"     // allocator, byte, string, clock, date, country, directory
#include "kwshandle.h"   // the handle record, start and finish
#include "kwsconfig.h"   // configuration file, terminal description
#include "kwsblocks.h"   // panel and field control blocks, working copies
#include "kwsscreen.h"   // screen layer
#include "kwsfield.h"    // field display and the operation families
#include "kwsvalue.h"    // field values: strings, numbers, numeric support
#include "kwsinput.h"     // key codes from the keyboard
#include "kwslist.h"      // the list window
#include "kwsfka.h"       // the function-key area
#include "kwsmenu.h"      // the menu bar and pull-down menus
#include "kwsread.h"      // field reading and panel reading
#include "kwstypes.h"     // field types and validation
#include "kwshelp.h"      // help and messages
