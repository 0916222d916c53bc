#pragma once

// The engine clock's physical time in seconds; 0 before the clock exists.
double physicalTime();
