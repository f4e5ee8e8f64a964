#pragma once
// A backend file that includes a control: the layering check must reject it.
#include "ui/classes/Types.h"
#include "ui/controls/Control.h"
