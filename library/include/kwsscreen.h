// (section of kwscreen.h)
#pragma once

#include "kwsbase.h"
