#pragma once

// The program's start-up: the application object's four steps, in their fixed order.
void WheelViewMain();
