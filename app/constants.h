// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// APP_NAME, ORG_NAME and APP_ID. They are defined with the engine, the lowest layer,
// so that the window and the desktop library name the application without reaching
// up to the entry point.
#include "engine/app_identity.h"
