#pragma once

#include "editor/WidgetFactory.h"

/** The program's widget factory: one row per widget type word the editor can make, each filled in
    by its widget class.
*/
const WidgetFactory& getProgramWidgetTable();
