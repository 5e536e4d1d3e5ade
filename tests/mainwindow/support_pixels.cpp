// The pixel helpers of the drawing-target tests, for the graph box.
#include "canvas/support_pixels.cpp"
